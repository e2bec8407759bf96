import { useMemo } from "react";
import { GitStatusBar } from "./git/GitStatusBar";
import { currentEntry, hasDraft } from "./store/derived";
import type { ProjectStore } from "./store/projectStore";
import { shallowEqual, useWorkspaceSlice } from "./store/useWorkspaceSlice";
import type { WorkspaceState } from "./store/workspaceState";

function statusBarSlice(s: WorkspaceState) {
  const entry = currentEntry(s);
  return {
    mergeInProgress: s.merge.conflictingFiles.length > 0,
    lastCommit: s.lastCommit,
    pagePath: entry?.rel_path ?? null,
    pageStatus: entry ? (s.statusMap.get(entry.rel_path) ?? null) : null,
    pageHasDraft: hasDraft(s),
    sync: s.sync,
    changedFiles: s.changedFiles,
    statusError: s.statusError,
  };
}

/** The git status bar: the page's and the project's last commit, the sync state, publishing. */
export function WorkspaceStatusBar({ store }: { store: ProjectStore }) {
  const slice = useWorkspaceSlice(store, statusBarSlice, shallowEqual);
  const actions = useMemo(
    () => ({
      persistDrafts: () => store.saveAllDrafts(),
      onPublished: () => store.git.published(),
      onPublishConflict: (files: string[]) => store.git.publishConflict(files),
      refreshSync: () => store.syncRefresh(true),
    }),
    [store],
  );
  return <GitStatusBar projectRoot={store.root} {...slice} {...actions} />;
}
