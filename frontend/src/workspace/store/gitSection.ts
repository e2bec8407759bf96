// The git state the window shows and its refresh schedule: status and last commit, the sync
// state against the upstream (which offers the pull dialog once for each new count of commits to
// pull, and always when the user asks for a sync), the files an earlier sync set aside and did
// not give back, and the merge in progress that the git operations (`gitSync`) change. An offer
// never opens over another dialog, nor while a merge is in progress (its banner is the way back
// to the conflict list, and a pull or publish then leads nowhere good): it waits until neither
// holds.
import { git_held_stash, git_last_commit, git_merge_state, git_status, git_sync_status } from "../../native/commands";
import type { CommitInfo, GitStatusEntry, HeldStash, SyncStatus } from "../../native/types";
import { sameRecords, shallowEqual } from "./equality";
import { errorText } from "../../shared/errorText";
import type { GitMergeFields } from "./gitSync";
import type { SectionCell } from "./stateCell";
import type { WorkspaceState } from "./workspaceState";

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
  /** "<upstream>:<behind>" of the last sync state the pull dialog was offered for. */
  pullKey: string | null;
  /** The pull dialog is offered and waits for the dialog that is open to close. */
  pullOffer: boolean;
  /** The status bar's publish dialog is open. */
  publishDialogOpen: boolean;
  /** Files an earlier sync set aside and did not give back, offered back while set. */
  heldStash: HeldStash | null;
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
  pullOffer: false,
  publishDialogOpen: false,
  heldStash: null,
  merge: { conflictingFiles: [], resolved: [], conflictListOpen: false, pullDialogOpen: false },
});

/** The offer of the held stash shows: nothing else is open and no merge is in progress. */
export function heldStashShown(s: WorkspaceState): boolean {
  return (
    s.heldStash !== null &&
    s.merge.conflictingFiles.length === 0 &&
    !s.merge.pullDialogOpen &&
    !s.merge.conflictListOpen &&
    !s.publishDialogOpen &&
    s.unsavedPrompt === null &&
    s.diskConflict === null
  );
}

/** A pull offer waits: a dialog is open, or a merge is in progress (until committed or given up). */
function offerWaits(s: WorkspaceState): boolean {
  return anyDialogOpen(s) || s.merge.conflictingFiles.length > 0;
}

/** Some dialog of the window is open. */
export function anyDialogOpen(s: WorkspaceState): boolean {
  return (
    s.merge.pullDialogOpen ||
    s.merge.conflictListOpen ||
    s.publishDialogOpen ||
    heldStashShown(s) ||
    s.unsavedPrompt !== null ||
    s.diskConflict !== null
  );
}

export interface GitSectionNeeds {
  /** Change notices of the whole window's state: a waiting offer opens once the dialogs close. */
  subscribe(listener: () => void): () => void;
}

export class GitSection {
  constructor(
    private readonly cell: SectionCell<GitSlice>,
    private readonly root: string,
    private readonly needs: GitSectionNeeds,
  ) {}

  /**
   * The refresh schedule (status at once, sync without fetching at 50 ms, with fetching at
   * 400 ms and then every 15 minutes), the merge left in progress and the files left set aside,
   * until the returned function is called.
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
    // Asked before the first sync state, which the git queue answers after it: a held stash is
    // offered before any pull.
    void this.checkHeldStash();
    const stopWatching = this.needs.subscribe(() => this.recheckWaitingOffer());
    return () => {
      timers.forEach(clearTimeout);
      if (interval !== undefined) clearInterval(interval);
      stopWatching();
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
    // A failed read keeps what was known: the changes are unknown, not none.
    if (status.entries === null) {
      this.cell.write((s) => ({
        statusError: status.error,
        lastCommit: shallowEqual(s.lastCommit, last) ? s.lastCommit : last,
      }));
      return;
    }
    const entries = status.entries;
    // What did not change is kept as it is held, so the tree and the bar stay as they are.
    this.cell.write((s) => ({
      ...(sameRecords(s.changedFiles, entries)
        ? {}
        : { statusMap: new Map(entries.map((entry) => [entry.rel_path, entry.code])), changedFiles: entries }),
      statusError: null,
      lastCommit: shallowEqual(s.lastCommit, last) ? s.lastCommit : last,
    }));
  }

  /**
   * Answers the new sync state, or null when git could not tell (the old one then stays). An
   * `explicit` sync (the user asked) offers the pull dialog whenever the branch is behind; the
   * automatic ones only for a count not offered before, and a branch that is no longer behind
   * forgets the count, so the next commit to pull is offered again.
   */
  async syncRefresh(fetch: boolean, explicit = false): Promise<SyncStatus | null> {
    let sync: SyncStatus;
    try {
      sync = await git_sync_status(this.root, fetch);
    } catch {
      return null;
    }
    this.cell.write((s) => {
      const kept = s.sync !== null && shallowEqual(s.sync, sync) ? s.sync : sync;
      const key = sync.upstream !== null && sync.behind > 0 ? `${sync.upstream}:${sync.behind}` : null;
      if (key === null) return { sync: kept, pullKey: null, pullOffer: false };
      const offered = s.pullOffer || explicit || key !== s.pullKey;
      if (s.merge.pullDialogOpen || !offered) return { sync: kept, pullKey: key };
      // Shown at once when nothing else is open, else it waits for that to close.
      if (offerWaits(s)) return { sync: kept, pullKey: key, pullOffer: true };
      return { sync: kept, pullKey: key, pullOffer: false, merge: { ...s.merge, pullDialogOpen: true } };
    });
    return sync;
  }

  /** Looks for files an earlier sync set aside and did not give back; offers them back. */
  async checkHeldStash(): Promise<void> {
    try {
      const heldStash = await git_held_stash(this.root);
      this.cell.write({ heldStash });
    } catch (error) {
      // Nothing to offer; the stash, if any, stays where git keeps it.
      console.warn("could not look for set-aside files:", error);
    }
  }

  setHeldStash(heldStash: HeldStash | null): void {
    this.cell.write({ heldStash });
  }

  setPublishDialogOpen(publishDialogOpen: boolean): void {
    this.cell.write({ publishDialogOpen });
  }

  merge(): GitMergeFields {
    return this.cell.get().merge;
  }

  setMerge(patch: Partial<GitMergeFields>): void {
    this.cell.write((s) => ({ merge: { ...s.merge, ...patch } }));
  }

  private rechecking = false;

  /**
   * The dialog or the merge an offer waited for is over: what it did (a pull, a publish, the
   * merge commit) may have changed the count, so the offer opens after a fresh answer, or goes
   * when nothing is left to pull.
   */
  private recheckWaitingOffer(): void {
    const s = this.cell.get();
    if (this.rechecking || !s.pullOffer || offerWaits(s)) return;
    this.rechecking = true;
    void this.syncRefresh(false).then((answer) => {
      this.rechecking = false;
      // Without a fresh answer the last one stands, and the offer with it.
      const now = this.cell.get();
      if (answer === null && now.pullOffer && !offerWaits(now)) {
        this.cell.write({ pullOffer: false, merge: { ...now.merge, pullDialogOpen: true } });
      }
    });
  }
}
