import { useMemo } from "react";
import { GitStatusBar } from "./git";
import {
  anyDialogOpen,
  currentEntry,
  hasDraft,
  type ProjectStore,
  sameMembers,
  shallowEqual,
  useWorkspaceSlice,
  type WorkspaceState,
} from "./store";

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
    otherDialogOpen: !s.publishDialogOpen && anyDialogOpen(s),
    statusError: s.statusError,
  };
}

// Which pages have drafts, not the drafts: a draft's text changes on every key.
const draftPathsOf = (s: WorkspaceState): ReadonlySet<string> => new Set(s.drafts.keys());

/** The git status bar: the page's and the project's last commit, the sync state, publishing. */
export function WorkspaceStatusBar({ store }: { store: ProjectStore }) {
  const slice = useWorkspaceSlice(store, statusBarSlice, shallowEqual);
  const draftSet = useWorkspaceSlice(store, draftPathsOf, sameMembers);
  const draftPaths = useMemo(() => [...draftSet], [draftSet]);
  const actions = useMemo(
    () => ({
      persistDrafts: () => store.saveAllDrafts(),
      onPublished: () => store.git.published(),
      onPublishConflict: (files: string[]) => store.git.publishConflict(files),
      refreshSync: () => store.syncNow(),
      onPublishOpenChange: (open: boolean) => store.setPublishDialogOpen(open),
      onCancelRun: (ticket: string) => store.git.cancel(ticket),
    }),
    [store],
  );
  return <GitStatusBar projectRoot={store.root} {...slice} draftPaths={draftPaths} {...actions} />;
}
