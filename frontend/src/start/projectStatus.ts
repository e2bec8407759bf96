import { git_merge_state, git_status, git_sync_status } from "../native/commands";

/** Where a recent project stands in git, as its status line shows it. */
export interface ProjectStatus {
  branch: string;
  ahead: number;
  behind: number;
  /** The number of changed files under the docs root. */
  changes: number;
  mergeInProgress: boolean;
}

/** false: the folder could not be read (moved, deleted, no longer a repository). */
export type StatusEntry = ProjectStatus | false;

/** Never fetches: the start screen must not contact the remote for every recent project. */
export async function readProjectStatus(root: string): Promise<StatusEntry> {
  try {
    const [sync, changed, merge] = await Promise.all([
      git_sync_status(root, false),
      git_status(root),
      git_merge_state(root),
    ]);
    return {
      branch: sync.branch,
      ahead: sync.ahead,
      behind: sync.behind,
      changes: changed.length,
      mergeInProgress: merge.in_progress,
    };
  } catch {
    return false;
  }
}
