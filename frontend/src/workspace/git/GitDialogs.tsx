import { useMemo } from "react";
import type { GitMergeFields, GitSync } from "../store/gitSync";
import { ConflictListDialog } from "./ConflictListDialog";
import { PullDialog } from "./PullDialog";

interface Props {
  sync: GitSync;
  merge: GitMergeFields;
  projectRoot: string;
  behind: number;
  hasLocalDrafts: boolean;
  hasLocalChanges: boolean;
}

/** The workspace's pull dialog and conflict list, both driven by its git state. */
export function GitDialogs({ sync, merge, projectRoot, behind, hasLocalDrafts, hasLocalChanges }: Props) {
  const resolvedSet = useMemo(() => new Set(merge.resolved), [merge.resolved]);
  return (
    <>
      <PullDialog
        open={merge.pullDialogOpen}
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
        open={merge.conflictListOpen}
        projectRoot={projectRoot}
        files={merge.conflictingFiles}
        resolved={resolvedSet}
        onClose={sync.closeConflictList}
        onResolveFile={sync.resolveFile}
        onDiscarded={sync.discarded}
        onError={sync.error}
      />
    </>
  );
}
