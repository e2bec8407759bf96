import type { GitSync, GitSyncSnapshot } from "../store/gitSync";
import { ConflictListDialog } from "./ConflictListDialog";
import { PullDialog } from "./PullDialog";

interface Props {
  sync: GitSync;
  snapshot: GitSyncSnapshot;
  projectRoot: string;
  behind: number;
  hasLocalDrafts: boolean;
  hasLocalChanges: boolean;
}

/** The workspace's pull dialog and conflict list, both driven by its git state. */
export function GitDialogs({ sync, snapshot, projectRoot, behind, hasLocalDrafts, hasLocalChanges }: Props) {
  return (
    <>
      <PullDialog
        open={snapshot.pullDialogOpen}
        projectRoot={projectRoot}
        behind={behind}
        hasLocalDrafts={hasLocalDrafts}
        hasLocalChanges={hasLocalChanges}
        publishAndPull={sync.publishAndPull}
        setAsideAndContinue={sync.setAsideAndContinue}
        includeAndPublish={sync.includeAndPublish}
        onConflict={sync.pullConflict}
        onClose={sync.closePullDialog}
        onSuccess={sync.pullSucceeded}
        onError={sync.error}
      />
      <ConflictListDialog
        open={snapshot.conflictListOpen}
        projectRoot={projectRoot}
        files={snapshot.conflictingFiles}
        resolved={snapshot.resolved}
        onClose={sync.closeConflictList}
        onResolveFile={sync.resolveFile}
        onDiscarded={sync.discarded}
        onError={sync.error}
      />
    </>
  );
}
