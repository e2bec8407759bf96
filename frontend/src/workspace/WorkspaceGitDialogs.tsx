import { useMemo } from "react";
import { ConflictListDialog } from "./git/ConflictListDialog";
import { PullDialog } from "./git/PullDialog";
import type { ProjectStore } from "./store/projectStore";
import { shallowEqual, useWorkspaceSlice } from "./store/useWorkspaceSlice";
import type { WorkspaceState } from "./store/workspaceState";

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
      onError={git.error}
    />
  );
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
      onError={git.error}
    />
  );
}

/** The pull dialog and the conflict list of a merge in progress. */
export function WorkspaceGitDialogs({ store }: { store: ProjectStore }) {
  return (
    <>
      <WorkspacePullDialog store={store} />
      <WorkspaceConflictList store={store} />
    </>
  );
}
