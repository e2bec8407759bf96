// The project window's git work beyond the status bar: publishing together with a pull, setting
// files outside the docs aside or including them, the merge in progress with its conflict list
// and resolve step, and the pull dialog's opening rule. DOM-free; the workspace store supplies
// the host (drafts, refreshes, toasts) and components read the snapshot.
import {
  git_add,
  git_commit,
  git_commit_merge,
  git_merge_state,
  git_pull,
  git_push,
  git_stash_pop,
  git_stash_push,
  git_status,
  write_doc,
} from "../../native/commands";
import type { GitStatusEntry, SyncStatus } from "../../native/types";
import { errorText } from "../../shared/errorText";
import type { ToastKind } from "../../ui/toastRecord";
import { autoCommitMessage } from "../git/autoCommitMessage";
import { unresolvedMarkersText } from "../git/conflictMarkers";
import { gitErrorText } from "../git/gitError";
import { runGitWork } from "../git/gitWork";
import { plural } from "../git/listText";
import type { PullIntent } from "../git/pullFlow";
import { ReportedError } from "../git/reportedError";

export const STASH_MESSAGE = "Docs app: held while syncing";
export const STASH_KEPT_TEXT =
  "Sync done, but your outside files couldn't be put back automatically. They're saved in a git stash — pop it from the terminal when ready.";
const DOCS_PREFIX = ".project/docs/";

export interface GitSyncHost {
  projectRoot: string;
  displayName: string;
  /** Writes every draft; rejects with a ReportedError after its own "Save failed for …" toast. */
  saveAllDrafts(): Promise<void>;
  refreshStatus(): Promise<void>;
  refreshSync(fetch: boolean): Promise<SyncStatus | null>;
  reloadDocs(): Promise<void>;
  toast(message: string, kind: ToastKind, duration?: number): void;
  notify(title: string, body: string, force: boolean): void;
  /** The page shown now, with the text on screen (its draft, else its saved text). */
  currentPage(): { path: string; text: string } | null;
  /** A page was written by the resolve step: its draft is gone, the text is its saved text. */
  pageWritten(path: string, text: string): void;
  /** Shows the page in the rich editor, edit mode on. */
  openForResolving(path: string): void;
}

export interface GitSyncSnapshot {
  conflictingFiles: string[];
  resolved: ReadonlySet<string>;
  conflictListOpen: boolean;
  pullDialogOpen: boolean;
  /** The resolve step or the merge commit runs. */
  resolving: boolean;
}

const EMPTY: GitSyncSnapshot = {
  conflictingFiles: [],
  resolved: new Set(),
  conflictListOpen: false,
  pullDialogOpen: false,
  resolving: false,
};

export type GitSync = ReturnType<typeof createGitSync>;

export function createGitSync(host: GitSyncHost) {
  let snapshot = EMPTY;
  let pullKey: string | null = null;
  const listeners = new Set<() => void>();
  const root = host.projectRoot;

  const update = (patch: Partial<GitSyncSnapshot>) => {
    snapshot = { ...snapshot, ...patch };
    for (const listener of [...listeners]) listener();
  };

  const statusOrNothing = (): Promise<GitStatusEntry[]> =>
    git_status(root).catch((error: unknown) => {
      // Counted as no changes, as a refresh does; the commit that follows would find none either.
      console.warn("git status failed before a commit:", errorText(error));
      return [];
    });

  const afterGitWork = async () => {
    await Promise.allSettled([host.refreshStatus(), host.refreshSync(false), host.reloadDocs()]);
  };

  const refreshAll = () => void afterGitWork();

  const startMerge = (files: string[]) =>
    update({ conflictingFiles: files, resolved: new Set(), conflictListOpen: true });

  const publishAndPull = () =>
    runGitWork(async () => {
      await host.saveAllDrafts();
      const changes = await statusOrNothing();
      if (changes.length > 0) await git_commit(root, autoCommitMessage(changes));
      await git_pull(root);
      await git_push(root);
      await afterGitWork();
      return "Published and pulled";
    });

  const setAsideAndContinue = (files: string[], intent: PullIntent) =>
    runGitWork(async () => {
      await host.saveAllDrafts();
      const stashed = await git_stash_push(root, files, STASH_MESSAGE);
      let failure: unknown = null;
      try {
        if (intent === "publishAndPull") {
          const changes = await statusOrNothing();
          if (changes.length > 0) await git_commit(root, autoCommitMessage(changes));
          await git_pull(root);
          if (changes.length > 0) await git_push(root);
        } else {
          await git_pull(root);
        }
      } catch (error) {
        failure = error;
      }
      if (stashed) {
        try {
          await git_stash_pop(root);
        } catch (error) {
          // git keeps a stash whose pop failed; nothing here ever drops it.
          host.toast(STASH_KEPT_TEXT, "error", 0);
          failure = new ReportedError(gitErrorText(error), error);
        }
      }
      await afterGitWork();
      if (failure !== null) throw failure;
      return intent === "publishAndPull"
        ? "Published, pulled, and your outside files are back"
        : "Pulled — your outside files are back where you left them";
    });

  const includeAndPublish = (files: string[]) =>
    runGitWork(async () => {
      await host.saveAllDrafts();
      await git_add(root, files);
      const automatic = autoCommitMessage(await statusOrNothing());
      const one = files.length === 1;
      const message = automatic
        ? `${automatic} (+ ${one ? `include ${files[0]}` : `include ${files.length} outside files`})`
        : one
          ? `Include ${files[0]}`
          : `Include ${files.length} outside files`;
      await git_commit(root, message);
      await git_pull(root);
      await git_push(root);
      await afterGitWork();
      return "Included and published";
    });

  const commitMerge = async () => {
    let answer: string;
    try {
      answer = await git_commit_merge(root);
    } catch (error) {
      host.toast(`Merge commit failed: ${gitErrorText(error)}`, "error");
      return;
    }
    update({ conflictingFiles: [], resolved: new Set(), conflictListOpen: false });
    const text = answer ? `Merge committed (${answer})` : "Merge committed";
    host.toast(text, "success");
    host.notify(host.displayName, text, false);
    refreshAll();
  };

  const markCurrentResolved = async () => {
    const page = host.currentPage();
    if (!page || !snapshot.conflictingFiles.includes(page.path) || snapshot.resolving) return;
    // A page that still holds marker lines would be staged as resolved with the markers in it.
    const markers = unresolvedMarkersText(page.path, page.text);
    if (markers) {
      host.toast(`Resolve failed: ${markers}`, "error");
      return;
    }
    update({ resolving: true });
    try {
      await runGitWork(async () => {
        try {
          await write_doc(root, page.path, page.text);
        } catch (error) {
          host.toast(`Resolve failed: ${errorText(error)}`, "error");
          return;
        }
        try {
          await git_add(root, [DOCS_PREFIX + page.path]);
        } catch (error) {
          host.toast(`Resolve failed: ${gitErrorText(error)}`, "error");
          return;
        }
        host.pageWritten(page.path, page.text);
        const resolved = new Set(snapshot.resolved).add(page.path);
        update({ resolved });
        const total = snapshot.conflictingFiles.length;
        if (snapshot.conflictingFiles.every((file) => resolved.has(file))) {
          await commitMerge();
        } else {
          host.toast(`${page.path} resolved (${resolved.size}/${total})`, "success");
          update({ conflictListOpen: true });
        }
      });
    } finally {
      update({ resolving: false });
    }
  };

  return {
    getSnapshot: () => snapshot,
    subscribe(listener: () => void) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },

    /** At mount: a merge left in progress with conflicting pages opens the conflict list. */
    async loadMergeState() {
      try {
        const state = await git_merge_state(root);
        if (state.in_progress && state.conflicting_files.length > 0) startMerge(state.conflicting_files);
      } catch (error) {
        // Without the merge state the project still opens; the next pull reports conflicts again.
        console.warn("git merge state failed:", errorText(error));
      }
    },

    /** The pull dialog opens once for each new count of commits to pull. */
    noteSyncAnswer(answer: SyncStatus | null) {
      if (!answer || !answer.upstream || answer.behind <= 0) return;
      const key = `${answer.upstream}:${answer.behind}`;
      if (key === pullKey) return;
      pullKey = key;
      update({ pullDialogOpen: true });
    },

    publishAndPull,
    setAsideAndContinue,
    includeAndPublish,
    markCurrentResolved,

    closePullDialog: () => update({ pullDialogOpen: false }),
    openConflictList: () => update({ conflictListOpen: true }),
    closeConflictList: () => update({ conflictListOpen: false }),

    pullSucceeded(text: string) {
      host.toast(text, "success");
      host.notify(host.displayName, text, false);
      refreshAll();
    },
    pullConflict(files: string[]) {
      startMerge(files);
      update({ pullDialogOpen: false });
      host.notify(host.displayName, `${files.length} file${plural(files.length)} need conflict resolution`, true);
      void host.refreshStatus();
    },
    publishConflict(files: string[]) {
      startMerge(files);
      void host.refreshStatus();
    },
    published() {
      void host.refreshStatus();
      void host.refreshSync(true);
    },
    resolveFile(path: string) {
      host.openForResolving(path);
      update({ conflictListOpen: false });
    },
    discarded(text: string) {
      update({ conflictingFiles: [], resolved: new Set(), conflictListOpen: false });
      host.toast(text, "success");
      refreshAll();
    },
    error(text: string) {
      host.toast(text, "error");
    },
  };
}
