// The steps behind the publish dialog's two buttons, without React: each run reports its phase
// as it goes and ends in one outcome the dialog acts on.
import { git_commit, git_last_commit, git_pull, git_push, git_status } from "../../native/commands";
import type { GitError } from "../../native/types";
import { errorText } from "../../shared/errorText";
import { autoCommitMessage } from "./autoCommitMessage";
import { describeGitError, gitErrorOf } from "./gitError";
import { runGitWork } from "./gitWork";
import { ReportedError } from "./reportedError";

export type PublishPhase = "idle" | "saving" | "committing" | "pushing" | "pulling" | "done";

export type PublishOutcome =
  | { type: "success"; text: string }
  /** An error toast with git's words as its detail; `close` says whether the dialog closes. */
  | { type: "error"; text: string; detail: string | null; close: boolean }
  /** Shown already (the drafts' save toast): the dialog just returns to idle. */
  | { type: "reported" }
  /** The cloud moved on: pulling first mends it. */
  | { type: "rejected"; hash: string | null }
  /**
   * The push cannot go through, and pulling would not help: the remote turned it down for a
   * reason of its own (`lines`, in its words), or it still says the branch is behind after a
   * pull that found nothing to pull.
   */
  | { type: "refused"; hash: string | null; reason: "remote" | "nothing_to_pull"; lines: string | null }
  | { type: "conflict"; files: string[] }
  /** The user stopped the push or pull; `text` says where the repository stands. */
  | { type: "stopped"; text: string };

export interface PublishRequest {
  projectRoot: string;
  hasFiles: boolean;
  hasUpstream: boolean;
  /** The message as it stood when Publish was pressed. */
  message: string;
  /**
   * The automatic message the dialog offered. A message left as offered is made again once the
   * drafts are saved, so it names every page the commit holds.
   */
  automatic?: string;
  /** Set after a rejected push: the commit is made already, only the push is left. */
  rejectedHash?: string | null;
  /** Names the push for Cancel. */
  ticket?: string;
  /** Saves every draft; false when one could not be saved (its toast said why). */
  persistDrafts: () => Promise<boolean>;
  onPhase: (phase: PublishPhase) => void;
}

function failed(error: GitError, close: boolean, prefix = ""): PublishOutcome {
  const { headline, body, detail } = describeGitError(error);
  return { type: "error", text: `${prefix}${headline}: ${body}`, detail, close };
}

function pushedLocallyOnly(error: GitError, close: boolean): PublishOutcome {
  const { headline, body, detail } = describeGitError(error);
  return { type: "error", text: `Pushed locally only — ${headline.toLowerCase()}: ${body}`, detail, close };
}

function pushStopped(error: GitError, hash: string | null): PublishOutcome {
  const where = describeGitError(error).body;
  return { type: "stopped", text: hash ? `Committed ${hash}; the push was stopped. ${where}` : `Push stopped. ${where}` };
}

/** The message to commit: the one typed, or the offered one made again from what is now changed. */
async function commitMessage(request: PublishRequest): Promise<string> {
  const typed = request.message.trim();
  if (request.automatic === undefined || typed !== request.automatic.trim()) return typed;
  try {
    return autoCommitMessage(await git_status(request.projectRoot)).trim() || typed;
  } catch (error) {
    // The offered message still names what the dialog listed.
    console.warn("git status failed before the commit:", errorText(error));
    return typed;
  }
}

export function runPublish(request: PublishRequest): Promise<PublishOutcome> {
  return runGitWork(async () => {
    const { projectRoot, onPhase } = request;
    const rejected = request.rejectedHash !== undefined;
    let hash: string | null = request.rejectedHash ?? null;
    try {
      if (!rejected && request.hasFiles) {
        onPhase("saving");
        if (!(await request.persistDrafts())) return { type: "reported" };
        if (!request.message.trim()) return { type: "error", text: "Commit message is empty.", detail: null, close: false };
        const message = await commitMessage(request);
        onPhase("committing");
        try {
          hash = await git_commit(projectRoot, message);
        } catch (error) {
          return failed(gitErrorOf(error), false);
        }
      }
      if (request.hasUpstream) {
        onPhase("pushing");
        try {
          await git_push(projectRoot, request.ticket);
        } catch (error) {
          const parsed = gitErrorOf(error);
          if (parsed.kind === "push_rejected") return { type: "rejected", hash };
          if (parsed.kind === "remote_rejected") return refusedByTheRemote(parsed, hash);
          if (parsed.kind === "cancelled") return pushStopped(parsed, hash);
          return hash ? pushedLocallyOnly(parsed, true) : failed(parsed, true);
        }
      }
      onPhase("done");
      if (hash) {
        return {
          type: "success",
          text: request.hasUpstream ? `Published ${hash}` : `Committed ${hash} locally (no upstream to push)`,
        };
      }
      return { type: "success", text: request.hasUpstream ? "Pushed" : "Nothing to do" };
    } catch (error) {
      if (error instanceof ReportedError) return { type: "reported" };
      return { type: "error", text: `Publish failed: ${errorText(error)}`, detail: null, close: false };
    }
  });
}

function refusedByTheRemote(error: GitError, hash: string | null): PublishOutcome {
  return { type: "refused", hash, reason: "remote", lines: error.message?.trim() || null };
}

/** The commit HEAD names now; null when git cannot say (an unborn branch, a failed read). */
async function headCommit(projectRoot: string): Promise<string | null> {
  try {
    return (await git_last_commit(projectRoot))?.sha ?? null;
  } catch (error) {
    // Without it a pull that found nothing is not told from one that did.
    console.warn("git could not name HEAD around a pull:", errorText(error));
    return null;
  }
}

/** After a rejected push: pull the cloud's commits in, then push again. */
export function runPullThenPublish(
  projectRoot: string,
  hash: string | null,
  onPhase: (phase: PublishPhase) => void,
  ticket?: string,
): Promise<PublishOutcome> {
  return runGitWork(async () => {
    onPhase("pulling");
    const before = await headCommit(projectRoot);
    try {
      await git_pull(projectRoot, ticket);
    } catch (error) {
      const parsed = gitErrorOf(error);
      if (parsed.kind === "merge_conflict") return { type: "conflict", files: parsed.files ?? [] };
      if (parsed.kind === "cancelled") return { type: "stopped", text: `Pull stopped. ${describeGitError(parsed).body}` };
      const { headline, body, detail } = describeGitError(parsed);
      return { type: "error", text: `Pulled to retry publish: ${headline.toLowerCase()} — ${body}`, detail, close: false };
    }
    const pulledNothing = before !== null && (await headCommit(projectRoot)) === before;
    onPhase("pushing");
    try {
      await git_push(projectRoot, ticket);
    } catch (error) {
      const parsed = gitErrorOf(error);
      if (parsed.kind === "cancelled") return pushStopped(parsed, hash);
      if (parsed.kind === "remote_rejected") return refusedByTheRemote(parsed, hash);
      // Asking to pull again would lead back here.
      if (parsed.kind === "push_rejected" && pulledNothing) return { type: "refused", hash, reason: "nothing_to_pull", lines: null };
      return hash ? pushedLocallyOnly(parsed, false) : failed(parsed, false);
    }
    onPhase("done");
    return { type: "success", text: hash ? `Published ${hash}` : "Pushed" };
  });
}
