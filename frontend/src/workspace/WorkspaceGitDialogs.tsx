import { useMemo } from "react";
import { ConflictListDialog, HeldStashDialog, PullDialog } from "./git";
import { heldStashShown, type ProjectStore, shallowEqual, useWorkspaceSlice, type WorkspaceState } from "./store";

function pullSlice(s: WorkspaceState) {
  const open = s.merge.pullDialogOpen;
  return {
    open,
    behind: s.sync?.behind ?? 0,
    // Read only while the dialog shows, so starting a draft does not render a closed dialog.
    hasLocalDrafts: open && s.drafts.size > 0,
    hasLocalChanges: s.changedFiles.length > 0,
  };
}

const heldStashOf = (s: WorkspaceState) => (heldStashShown(s) ? s.heldStash : null);

function conflictListSlice(s: WorkspaceState) {
  return { open: s.merge.conflictListOpen, files: s.merge.conflictingFiles, resolved: s.merge.resolved };
}

function WorkspacePullDialog({ store }: { store: ProjectStore }) {
  const slice = useWorkspaceSlice(store, pullSlice, shallowEqual);
  const git = store.git;
  return (
    <PullDialog
      {...slice}
      projectRoot={store.root}
      publishAndPull={git.publishAndPull}
      setAsideAndContinue={git.setAsideAndContinue}
      includeAndPublish={git.includeAndPublish}
      onConflict={git.pullConflict}
      onClose={git.closePullDialog}
      onSuccess={git.pullSucceeded}
      onError={git.pullFailed}
      onCancel={git.cancel}
      onStopped={git.stopped}
    />
  );
}

function WorkspaceHeldStash({ store }: { store: ProjectStore }) {
  const held = useWorkspaceSlice(store, heldStashOf);
  if (!held) return null;
  return <HeldStashDialog held={held} onGiveBack={store.git.giveBackHeld} onKeep={store.git.keepHeld} />;
}

function WorkspaceConflictList({ store }: { store: ProjectStore }) {
  const { open, files, resolved } = useWorkspaceSlice(store, conflictListSlice, shallowEqual);
  const resolvedSet = useMemo(() => new Set(resolved), [resolved]);
  const git = store.git;
  return (
    <ConflictListDialog
      open={open}
      projectRoot={store.root}
      files={files}
      resolved={resolvedSet}
      onClose={git.closeConflictList}
      onResolveFile={git.resolveFile}
      onDiscarded={git.discarded}
      onError={git.mergeFailed}
    />
  );
}

/**
 * The pull dialog, the conflict list of a merge in progress, and the offer of files an earlier
 * sync left set aside. The store opens one at a time.
 */
export function WorkspaceGitDialogs({ store }: { store: ProjectStore }) {
  return (
    <>
      <WorkspacePullDialog store={store} />
      <WorkspaceConflictList store={store} />
      <WorkspaceHeldStash store={store} />
    </>
  );
}
