// The git state the window shows and its refresh schedule: status and last commit, the sync
// state against the upstream (which opens the pull dialog once for each new count of commits to
// pull), and the merge in progress that the git operations (`gitSync`) change.
import { git_last_commit, git_merge_state, git_status, git_sync_status } from "../../native/commands";
import type { CommitInfo, GitStatusEntry, SyncStatus } from "../../native/types";
import { errorText } from "../../shared/errorText";
import type { GitMergeFields } from "./gitSync";
import type { SectionCell } from "./stateCell";

export const SYNC_INTERVAL_MS = 900_000;

export interface GitSlice {
  statusMap: ReadonlyMap<string, string>;
  changedFiles: GitStatusEntry[];
  /**
   * Why the last status read failed, or null after one that answered. While set, the project's
   * changes are unknown: the status map and the changed files are the last ones known, not "none".
   */
  statusError: string | null;
  lastCommit: CommitInfo | null;
  sync: SyncStatus | null;
  /** "<upstream>:<behind>" of the last sync state the pull dialog opened for. */
  pullKey: string | null;
  /** The merge in progress and the pull dialog, as the git operations change them. */
  merge: GitMergeFields;
}

export const initialGitSlice = (): GitSlice => ({
  statusMap: new Map(),
  changedFiles: [],
  statusError: null,
  lastCommit: null,
  sync: null,
  pullKey: null,
  merge: { conflictingFiles: [], resolved: [], conflictListOpen: false, pullDialogOpen: false },
});

export class GitSection {
  constructor(
    private readonly cell: SectionCell<GitSlice>,
    private readonly root: string,
  ) {}

  /**
   * The refresh schedule (status at once, sync without fetching at 50 ms, with fetching at
   * 400 ms and then every 15 minutes) and the merge left in progress, until the returned
   * function is called.
   */
  start(): () => void {
    let interval: ReturnType<typeof setInterval> | undefined;
    const timers = [
      setTimeout(() => void this.statusRefresh(), 0),
      setTimeout(() => void this.syncRefresh(false), 50),
      setTimeout(() => {
        void this.syncRefresh(true);
        interval = setInterval(() => void this.syncRefresh(true), SYNC_INTERVAL_MS);
      }, 400),
    ];
    git_merge_state(this.root).then(
      (merge) => {
        if (merge.in_progress && merge.conflicting_files.length > 0) {
          this.setMerge({ conflictingFiles: merge.conflicting_files, resolved: [], conflictListOpen: true });
        }
      },
      () => {
        // Without an answer there is no merge to show; the next pull or publish finds it.
      },
    );
    return () => {
      timers.forEach(clearTimeout);
      if (interval !== undefined) clearInterval(interval);
    };
  }

  async statusRefresh(): Promise<void> {
    const [status, last] = await Promise.all([
      git_status(this.root).then(
        (entries) => ({ entries, error: null }),
        (error: unknown) => ({ entries: null, error: errorText(error) }),
      ),
      git_last_commit(this.root).catch(() => null),
    ]);
    if (status.entries === null) {
      this.cell.write({ statusError: status.error, lastCommit: last });
      return;
    }
    const entries = status.entries;
    this.cell.write({
      statusMap: new Map(entries.map((entry) => [entry.rel_path, entry.code])),
      changedFiles: entries,
      statusError: null,
      lastCommit: last,
    });
  }

  /** Answers the new sync state, or null when git could not tell (the old one then stays). */
  async syncRefresh(fetch: boolean): Promise<SyncStatus | null> {
    let sync: SyncStatus;
    try {
      sync = await git_sync_status(this.root, fetch);
    } catch {
      return null;
    }
    this.cell.write((s) => {
      const key = sync.upstream !== null && sync.behind > 0 ? `${sync.upstream}:${sync.behind}` : null;
      if (key === null || key === s.pullKey) return { sync };
      return { sync, pullKey: key, merge: { ...s.merge, pullDialogOpen: true } };
    });
    return sync;
  }

  merge(): GitMergeFields {
    return this.cell.get().merge;
  }

  setMerge(patch: Partial<GitMergeFields>): void {
    this.cell.write((s) => ({ merge: { ...s.merge, ...patch } }));
  }
}
