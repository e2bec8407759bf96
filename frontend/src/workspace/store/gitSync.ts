// The project window's git work beyond the status bar: publishing together with a pull, setting
// files outside the docs aside or including them, giving back files an earlier sync left set
// aside, the merge in progress with its conflict list and resolve step, and stopping a push or
// pull. DOM-free; the workspace store is the host: it keeps the drafts and the merge state, runs
// the refreshes and shows the toasts.
import {
  git_add,
  git_cancel,
  git_commit,
  git_commit_merge,
  git_give_back,
  git_pull,
  git_push,
  git_set_aside_and_pull,
  git_status,
  write_doc,
} from "../../native/commands";
import type { GitStatusEntry, HeldStash, SyncStatus } from "../../native/types";
import { errorText } from "../../shared/errorText";
import type { ToastKind, ToastOptions } from "../../ui/toastRecord";
import {
  autoCommitMessage,
  gitErrorNotice,
  isGitError,
  plural,
  type PullIntent,
  ReportedError,
  runGitWork,
  shortList,
  unresolvedMarkersText,
} from "../git";

/** The stash message of files set aside for a sync, which the native side gives itself. */
export const STASH_MESSAGE = "Docs app: held while syncing";
export const STASH_KEPT_TEXT =
  "Sync done, but your outside files couldn't be put back automatically. They're saved in a git stash — pop it from the terminal when ready.";

export function heldStashKeptText(held: HeldStash): string {
  return `Your set-aside files stay in git's stash as ${held.ref} ("${STASH_MESSAGE}"). Run git stash pop ${held.ref} in the project folder when you want them back.`;
}
const DOCS_PREFIX = ".project/docs/";

// The operations whose success takes the place of their earlier errors.
const PULL = { topic: "pull" } as const;
const MERGE = { topic: "merge" } as const;

/** The merge and pull-dialog fields of the workspace state that these operations change. */
export interface GitMergeFields {
  conflictingFiles: string[];
  resolved: string[];
  conflictListOpen: boolean;
  pullDialogOpen: boolean;
}

export interface GitSyncHost {
  projectRoot: string;
  displayName: string;
  /** Writes every draft; false after its own "Save failed for …" toast. */
  saveAllDrafts(): Promise<boolean>;
  refreshStatus(): Promise<void>;
  refreshSync(fetch: boolean): Promise<SyncStatus | null>;
  reloadDocs(): Promise<void>;
  toast(message: string, kind: ToastKind, options?: ToastOptions): void;
  notify(title: string, body: string, force: boolean): void;
  merge(): GitMergeFields;
  setMerge(patch: Partial<GitMergeFields>): void;
  /** The page shown now, with the text on screen (its draft, else its saved text). */
  currentPage(): { path: string; text: string } | null;
  /** A page was written by the resolve step: its draft is gone, the text is its saved text. */
  pageWritten(path: string, text: string): void;
  /** Shows the page in the rich editor, edit mode on. */
  openForResolving(path: string): void;
  /** The files an earlier sync left set aside, as offered now; none when there are none. */
  heldStash(): HeldStash | null;
  setHeldStash(held: HeldStash | null): void;
  /** Looks again for files a sync left set aside (after a merge is done). */
  checkHeldStash(): Promise<void>;
}

export type GitSync = ReturnType<typeof createGitSync>;

export function createGitSync(host: GitSyncHost) {
  const root = host.projectRoot;
  let resolving = false;

  const saveDrafts = async () => {
    if (!(await host.saveAllDrafts())) throw new ReportedError("The drafts could not be saved.");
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

  const startMerge = (files: string[]) => host.setMerge({ conflictingFiles: files, resolved: [], conflictListOpen: true });

  /** `ticket` names the run for Cancel (see `cancel`). */
  const publishAndPull = (ticket?: string) =>
    runGitWork(async () => {
      await saveDrafts();
      const changes = await statusOrNothing();
      if (changes.length > 0) await git_commit(root, autoCommitMessage(changes));
      await git_pull(root, ticket);
      await git_push(root, ticket);
      await afterGitWork();
      return "Published and pulled";
    });

  // Setting aside, the pull and the give-back run as one native operation: they end the same
  // whatever becomes of this window.
  const setAsideAndContinue = (files: string[], intent: PullIntent, ticket?: string) =>
    runGitWork(async () => {
      await saveDrafts();
      const publish = intent === "publishAndPull";
      const message = publish ? autoCommitMessage(await statusOrNothing()) : "";
      try {
        await git_set_aside_and_pull(root, files, publish, message, ticket);
      } catch (error) {
        await afterGitWork();
        if (!isGitError(error, "stash_kept")) throw error;
        // git keeps a stash whose give-back failed; nothing here ever drops it.
        host.toast(STASH_KEPT_TEXT, "error", { detail: gitErrorNotice(error).detail });
        throw new ReportedError(STASH_KEPT_TEXT, error);
      }
      await afterGitWork();
      return publish
        ? "Published, pulled, and your outside files are back"
        : "Pulled — your outside files are back where you left them";
    });

  const includeAndPublish = (files: string[], ticket?: string) =>
    runGitWork(async () => {
      await saveDrafts();
      await git_add(root, files);
      const automatic = autoCommitMessage(await statusOrNothing());
      const one = files.length === 1;
      const message = automatic
        ? `${automatic} (+ ${one ? `include ${files[0]}` : `include ${files.length} outside files`})`
        : one
          ? `Include ${files[0]}`
          : `Include ${files.length} outside files`;
      await git_commit(root, message);
      await git_pull(root, ticket);
      await git_push(root, ticket);
      await afterGitWork();
      return "Included and published";
    });

  const commitMerge = async () => {
    let answer: string;
    try {
      answer = await git_commit_merge(root);
    } catch (error) {
      const { text, detail } = gitErrorNotice(error, "Merge commit failed: ");
      host.toast(text, "error", { ...MERGE, detail });
      return;
    }
    host.setMerge({ conflictingFiles: [], resolved: [], conflictListOpen: false });
    const text = answer ? `Merge committed (${answer})` : "Merge committed";
    host.toast(text, "success", MERGE);
    host.notify(host.displayName, text, false);
    refreshAll();
    void host.checkHeldStash();
  };

  const markCurrentResolved = async () => {
    const page = host.currentPage();
    if (!page || !host.merge().conflictingFiles.includes(page.path) || resolving) return;
    // A page that still holds marker lines would be staged as resolved with the markers in it.
    const markers = unresolvedMarkersText(page.path, page.text);
    if (markers) {
      host.toast(`Resolve failed: ${markers}`, "error", MERGE);
      return;
    }
    resolving = true;
    try {
      await runGitWork(async () => {
        try {
          await write_doc(root, page.path, page.text);
        } catch (error) {
          host.toast(`Resolve failed: ${errorText(error)}`, "error", MERGE);
          return;
        }
        try {
          await git_add(root, [DOCS_PREFIX + page.path]);
        } catch (error) {
          const { text, detail } = gitErrorNotice(error, "Resolve failed: ");
          host.toast(text, "error", { ...MERGE, detail });
          return;
        }
        host.pageWritten(page.path, page.text);
        const { conflictingFiles, resolved: before } = host.merge();
        const resolved = before.includes(page.path) ? before : [...before, page.path];
        host.setMerge({ resolved });
        if (conflictingFiles.every((file) => resolved.includes(file))) {
          await commitMerge();
        } else {
          host.toast(`${page.path} resolved (${resolved.length}/${conflictingFiles.length})`, "success", MERGE);
          host.setMerge({ conflictListOpen: true });
        }
      });
    } finally {
      resolving = false;
    }
  };

  const giveBackHeld = () =>
    runGitWork(async () => {
      const held = host.heldStash();
      if (!held) return;
      try {
        await git_give_back(root, held.sha);
        host.toast(`Your set-aside files are back: ${shortList(held.files)}`, "success");
      } catch (error) {
        const { text, detail } = gitErrorNotice(error, "Couldn't put your set-aside files back: ");
        host.toast(text, "error", { detail });
      }
      host.setHeldStash(null);
      await afterGitWork();
    });

  return {
    publishAndPull,
    setAsideAndContinue,
    includeAndPublish,
    markCurrentResolved,
    giveBackHeld,

    /** Leaves the set-aside files in git's stash and says where they are. */
    keepHeld() {
      const held = host.heldStash();
      if (!held) return;
      host.setHeldStash(null);
      host.toast(heldStashKeptText(held), "info", { duration: 0 });
    },
    /** Stops the push or pull of `ticket` (it need not have started yet). */
    cancel(ticket: string) {
      git_cancel(root, ticket).catch((error: unknown) => {
        host.toast(`Couldn't stop git: ${errorText(error)}`, "error");
      });
    },

    closePullDialog: () => host.setMerge({ pullDialogOpen: false }),
    openConflictList: () => host.setMerge({ conflictListOpen: true }),
    closeConflictList: () => host.setMerge({ conflictListOpen: false }),

    pullSucceeded(text: string) {
      host.toast(text, "success", PULL);
      host.notify(host.displayName, text, false);
      refreshAll();
    },
    pullConflict(files: string[]) {
      startMerge(files);
      host.setMerge({ pullDialogOpen: false });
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
      host.setMerge({ conflictListOpen: false });
    },
    discarded(text: string) {
      host.setMerge({ conflictingFiles: [], resolved: [], conflictListOpen: false });
      host.toast(text, "success", MERGE);
      refreshAll();
      void host.checkHeldStash();
    },
    /** A failure the pull dialog reports. */
    pullFailed(text: string, detail?: string | null) {
      host.toast(text, "error", { ...PULL, detail });
    },
    /** A failure the conflict list reports (giving up the merge). */
    mergeFailed(text: string) {
      host.toast(text, "error", MERGE);
    },
    /** A run of the pull dialog the user stopped: where the repository stands, as a notice that stays. */
    stopped(text: string) {
      host.toast(text, "info", { ...PULL, duration: 0 });
      refreshAll();
    },
  };
}
