// How a failed git command reaches the page: the native side rejects with the JSON text of a
// GitError, which the command wrappers decode here, once, into a typed value. Past the wrappers
// nothing parses error text.
import { GIT_ERROR_KINDS, type GitError, type GitErrorKind } from "./types";

/** The rejection of a git command's wrapper: the GitError the native side answered. */
export class GitCommandError extends Error {
  constructor(
    readonly command: string,
    readonly error: GitError,
  ) {
    super(error.message ?? error.kind);
    this.name = "GitCommandError";
  }
}

const KNOWN = new Set<string>(GIT_ERROR_KINDS);

/**
 * The GitError in a rejection. A text that is not a GitError's JSON (the bridge's own failures,
 * an argument the native reader refused) is an "other" error with that text as its message, and
 * so is a kind this page does not know.
 */
export function decodeGitFailure(failure: unknown): GitError {
  if (failure instanceof GitCommandError) return failure.error;
  const text = failure instanceof Error ? failure.message : typeof failure === "string" ? failure : String(failure);
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return { kind: "other", message: text };
  }
  if (typeof parsed !== "object" || parsed === null) return { kind: "other", message: text };
  const record = parsed as { kind?: unknown; files?: unknown; message?: unknown };
  if (typeof record.kind !== "string") return { kind: "other", message: text };
  const error: GitError = { kind: KNOWN.has(record.kind) ? (record.kind as GitErrorKind) : "other" };
  if (Array.isArray(record.files)) error.files = record.files.filter((f): f is string => typeof f === "string");
  if (typeof record.message === "string") error.message = record.message;
  else if (error.kind === "other" && record.kind !== "other") error.message = text;
  return error;
}
