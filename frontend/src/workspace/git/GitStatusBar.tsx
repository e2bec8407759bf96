import type { CommitInfo, GitStatusEntry, SyncStatus } from "../../native/types";

export interface GitStatusBarProps {
  projectRoot: string;
  lastCommit: CommitInfo | null;
  pagePath: string | null;
  pageStatus: string | null;
  pageHasDraft: boolean;
  sync: SyncStatus | null;
  changedFiles: GitStatusEntry[];
  /** Saves every draft; false when one could not be saved (the toast has said why). */
  persistDrafts: () => Promise<boolean>;
  onPublished: () => void;
  onPublishConflict: (files: string[]) => void;
  /** The sync refresh with fetching; null when it failed. */
  refreshSync: () => Promise<SyncStatus | null>;
}

/** The bar at the bottom of the window; its git state and actions come with the git views. */
export function GitStatusBar(_props: GitStatusBarProps) {
  return null;
}
