// The steps behind the publish dialog's two buttons, without React: each run reports its phase
// as it goes and ends in one outcome the dialog acts on.
import { git_commit, git_pull, git_push } from "../../native/commands";
import { errorText } from "../../shared/errorText";
import { describeGitError, parseGitError, type ParsedGitError } from "./gitError";
import { runGitWork } from "./gitWork";
import { ReportedError } from "./reportedError";

export type PublishPhase = "idle" | "saving" | "committing" | "pushing" | "pulling" | "done";

export type PublishOutcome =
  | { type: "success"; text: string }
  /** An error toast; `close` says whether the dialog closes. */
  | { type: "error"; text: string; close: boolean }
  /** Shown already (the drafts' save toast): the dialog just returns to idle. */
  | { type: "reported" }
  | { type: "rejected"; hash: string | null }
  | { type: "conflict"; files: string[] };

export interface PublishRequest {
  projectRoot: string;
  hasFiles: boolean;
  hasUpstream: boolean;
  /** The message as it stood when Publish was pressed. */
  message: string;
  /** Set after a rejected push: the commit is made already, only the push is left. */
  rejectedHash?: string | null;
  /** Saves every draft; false when one could not be saved (its toast said why). */
  persistDrafts: () => Promise<boolean>;
  onPhase: (phase: PublishPhase) => void;
}

const described = (error: ParsedGitError) => {
  const { headline, body } = describeGitError(error);
  return `${headline}: ${body}`;
};

function pushedLocallyOnly(error: ParsedGitError): string {
  const { headline, body } = describeGitError(error);
  return `Pushed locally only — ${headline.toLowerCase()}: ${body}`;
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
        const message = request.message.trim();
        if (!message) return { type: "error", text: "Commit message is empty.", close: false };
        onPhase("committing");
        try {
          hash = await git_commit(projectRoot, message);
        } catch (error) {
          return { type: "error", text: described(parseGitError(error)), close: false };
        }
      }
      if (request.hasUpstream) {
        onPhase("pushing");
        try {
          await git_push(projectRoot);
        } catch (error) {
          const parsed = parseGitError(error);
          if (parsed.kind === "push_rejected") return { type: "rejected", hash };
          return { type: "error", text: hash ? pushedLocallyOnly(parsed) : described(parsed), close: true };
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
      return { type: "error", text: `Publish failed: ${errorText(error)}`, close: false };
    }
  });
}

/** After a rejected push: pull the cloud's commits in, then push again. */
export function runPullThenPublish(
  projectRoot: string,
  hash: string | null,
  onPhase: (phase: PublishPhase) => void,
): Promise<PublishOutcome> {
  return runGitWork(async () => {
    onPhase("pulling");
    try {
      await git_pull(projectRoot);
    } catch (error) {
      const parsed = parseGitError(error);
      if (parsed.kind === "merge_conflict") return { type: "conflict", files: parsed.files ?? [] };
      const { headline, body } = describeGitError(parsed);
      return { type: "error", text: `Pulled to retry publish: ${headline.toLowerCase()} — ${body}`, close: false };
    }
    onPhase("pushing");
    try {
      await git_push(projectRoot);
    } catch (error) {
      const parsed = parseGitError(error);
      return { type: "error", text: hash ? pushedLocallyOnly(parsed) : described(parsed), close: false };
    }
    onPhase("done");
    return { type: "success", text: hash ? `Published ${hash}` : "Pushed" };
  });
}
