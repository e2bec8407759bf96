// Git failures as people read them. The repository-changing commands reject with the JSON text
// of a GitError; anything else (a spawn failure, a bridge error) arrives as plain text.
import { plural, shortList } from "./listText";

export interface ParsedGitError {
  kind: string;
  files: string[] | null;
  message: string | null;
}

export interface GitErrorDescription {
  headline: string;
  body: string;
}

export function parseGitError(error: unknown): ParsedGitError {
  const value = error instanceof Error ? error.message : error;
  if (typeof value !== "string") return { kind: "other", files: null, message: String(value) };
  let parsed: unknown;
  try {
    parsed = JSON.parse(value);
  } catch {
    return { kind: "other", files: null, message: value };
  }
  if (typeof parsed !== "object" || parsed === null || typeof (parsed as { kind?: unknown }).kind !== "string") {
    return { kind: "other", files: null, message: value };
  }
  const record = parsed as { kind: string; files?: unknown; message?: unknown };
  return {
    kind: record.kind,
    files: Array.isArray(record.files) ? record.files.filter((f): f is string => typeof f === "string") : null,
    message: typeof record.message === "string" ? record.message : null,
  };
}

// The two refusals the native side adds for files the docs app does not manage.
const RESET_BLOCKED = "Local changes outside the docs would be lost by reset";
const OUTSIDE_CONFLICTS = "unresolved conflicts outside the docs: ";

export function describeGitError(error: ParsedGitError): GitErrorDescription {
  const files = error.files ?? [];
  switch (error.kind) {
    case "diverged":
      return {
        headline: "Both you and the cloud have new changes",
        body: "We'll merge them automatically. If anything overlaps you'll get a chance to pick.",
      };
    case "working_tree_dirty":
      if (error.message === RESET_BLOCKED) {
        return {
          headline: "Files outside your docs have changes",
          body:
            files.length > 0
              ? `Taking the cloud version would throw away your changes to ${shortList(files)}. Commit or set them aside first, then try again.`
              : "Taking the cloud version would throw away your changes outside the docs. Commit or set them aside first, then try again.",
        };
      }
      return {
        headline: "You have unsaved local changes",
        body:
          files.length > 0
            ? `Publish your changes first — files in the way: ${shortList(files)}`
            : "Publish your changes first, then try again.",
      };
    case "merge_conflict":
      return {
        headline:
          files.length === 1 ? "1 file has conflicting changes" : `${files.length} files have conflicting changes`,
        body: "Open them to resolve — pick which version to keep, or merge by hand.",
      };
    case "push_rejected":
      return {
        headline: "Cloud has new changes you don't have yet",
        body: "Pull the cloud changes first, then publish yours.",
      };
    case "no_upstream":
      return {
        headline: "No cloud branch configured",
        body: "This branch isn't tracking a remote — commits will stay local.",
      };
    case "network":
      return {
        headline: "Cloud is unreachable",
        body: error.message || "Check your connection or try again in a moment.",
      };
    default:
      if (error.message?.startsWith(OUTSIDE_CONFLICTS)) {
        const outside = error.message.slice(OUTSIDE_CONFLICTS.length).split(", ").filter(Boolean);
        return {
          headline: `${outside.length} file${plural(outside.length)} outside your docs ${outside.length === 1 ? "has" : "have"} conflicts`,
          body: `Resolve ${shortList(outside)} with git in a terminal or your code editor, then try again.`,
        };
      }
      return { headline: "Git error", body: error.message || "Something went wrong with git." };
  }
}

/** The usual one-line form: headline, ": " and body. */
export function gitErrorText(error: unknown): string {
  const { headline, body } = describeGitError(parseGitError(error));
  return `${headline}: ${body}`;
}
