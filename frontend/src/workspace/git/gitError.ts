// Git failures as people read them. The command wrappers hand over a typed GitError; each kind
// gets a headline and a body written for people here, in one exhaustive switch, and git's own
// text, where there is one, stays at hand as a detail line.
import { GitCommandError } from "../../native/gitFailure";
import type { GitError, GitErrorKind } from "../../native/types";
import { errorText } from "../../shared/errorText";
import { plural, shortList } from "./listText";

export interface GitErrorDescription {
  headline: string;
  body: string;
  /** git's own words (or the program's), for the curious and for bug reports; none when empty. */
  detail: string | null;
}

/**
 * The GitError of a failure: a git command's own, else an "other" error with the failure's text
 * (a save that failed on the way, the bridge's own refusal).
 */
export function gitErrorOf(failure: unknown): GitError {
  if (failure instanceof GitCommandError) return failure.error;
  return { kind: "other", message: errorText(failure) };
}

/** Whether the failure is a git command's error of `kind`. */
export function isGitError(failure: unknown, kind: GitErrorKind): boolean {
  return failure instanceof GitCommandError && failure.error.kind === kind;
}

const detailOf = (error: GitError): string | null => error.message?.trim() || null;

function unreachable(kind: never): never {
  throw new Error(`no wording for the git error kind ${String(kind)}`);
}

export function describeGitError(error: GitError): GitErrorDescription {
  const files = error.files ?? [];
  const words = (headline: string, body: string, detail: string | null = null) => ({ headline, body, detail });
  switch (error.kind) {
    case "diverged":
      return words(
        "Both you and the cloud have new changes",
        "We'll merge them automatically. If anything overlaps you'll get a chance to pick.",
      );
    case "working_tree_dirty":
      return words(
        "You have unsaved local changes",
        files.length > 0
          ? `Publish your changes first — files in the way: ${shortList(files)}`
          : "Publish your changes first, then try again.",
        detailOf(error),
      );
    case "merge_conflict":
      return words(
        files.length === 1 ? "1 file has conflicting changes" : `${files.length} files have conflicting changes`,
        "Open them to resolve — pick which version to keep, or merge by hand.",
      );
    case "remote_rejected":
      // The remote's own lines say why; no pull would change its mind.
      return words("The cloud refused the push", "Your commits stay on this computer until it accepts them.", detailOf(error));
    case "push_rejected":
      return words("Cloud has new changes you don't have yet", "Pull the cloud changes first, then publish yours.");
    case "no_upstream":
      return words("No cloud branch configured", "This branch isn't tracking a remote — commits will stay local.");
    case "network":
      return words("Cloud is unreachable", "Check your connection or try again in a moment.", detailOf(error));
    case "remote_access":
      return words(
        "The cloud repository can't be used",
        "It isn't at the remote's address, or your account has no access to it. Check the remote and your access, then try again.",
        detailOf(error),
      );
    case "outside_changes":
      return words(
        "Files outside your docs have changes",
        files.length > 0
          ? `Taking the cloud version would throw away your changes to ${shortList(files)}. Commit or set them aside first, then try again.`
          : "Taking the cloud version would throw away your changes outside the docs. Commit or set them aside first, then try again.",
      );
    case "outside_conflicts":
      return words(
        `${files.length} file${plural(files.length)} outside your docs ${files.length === 1 ? "has" : "have"} conflicts`,
        `Resolve ${files.length > 0 ? shortList(files) : "them"} with git in a terminal or your code editor, then try again.`,
      );
    case "stash_kept":
      return words(
        "Your set-aside files couldn't be put back",
        "They're saved in a git stash — pop it from the terminal when ready.",
        detailOf(error),
      );
    case "cancelled":
      return words("Stopped", error.message?.trim() || "Nothing more was done.");
    case "other":
      return words("Git error", "Something went wrong with git.", detailOf(error));
    default:
      return unreachable(error.kind);
  }
}

/** The usual one-line form: headline, ": " and body. */
export function gitErrorText(failure: unknown): string {
  const { headline, body } = describeGitError(gitErrorOf(failure));
  return `${headline}: ${body}`;
}

/** The one-line form and the detail line, for a toast. */
export function gitErrorNotice(failure: unknown, prefix = ""): { text: string; detail: string | null } {
  const { headline, body, detail } = describeGitError(gitErrorOf(failure));
  return { text: `${prefix}${headline}: ${body}`, detail };
}
