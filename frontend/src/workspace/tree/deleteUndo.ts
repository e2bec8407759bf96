// What the delete dialog may promise: that git's history brings the page back only when it holds
// every file the delete takes as it is now.
import type { GitStatusEntry } from "../../native/types";
import { plural } from "../git";

/** The answer of the history check, as the dialog shows it. */
export type HistoryCheck = { state: "checking" } | { state: "known"; uncommitted: GitStatusEntry[] } | { state: "failed"; reason: string };

export const RECOVERABLE_TEXT = "If your project is under git, the deletion is recoverable from history. Otherwise this is permanent.";

// Untracked, ignored, or staged as new: no commit holds any version of it.
const neverCommitted = (code: string) => code === "??" || code === "!!" || code[0] === "A";

/**
 * The sentence on undoing the delete of `relPath` (a page, or a folder when `isDir`): the
 * promise of history only when nothing the delete takes is missing from it; null while git is
 * asked.
 */
export function deleteUndoText(relPath: string, isDir: boolean, check: HistoryCheck): string | null {
  if (check.state === "checking") return null;
  if (check.state === "failed") return "Git could not check this page's history, so treat the deletion as permanent.";
  const { uncommitted } = check;
  if (uncommitted.length === 0) return RECOVERABLE_TEXT;
  const own = isDir ? undefined : uncommitted.find((file) => file.rel_path === relPath);
  if (own) {
    return neverCommitted(own.code)
      ? "This page was never committed, so deleting it cannot be undone."
      : "This page has changes that were never committed, so deleting it cannot be undone.";
  }
  const n = uncommitted.length;
  return `${n} file${plural(n)} ${isDir ? "in it" : "below it"} ${n === 1 ? "has" : "have"} changes that were never committed, so deleting it cannot be undone.`;
}
