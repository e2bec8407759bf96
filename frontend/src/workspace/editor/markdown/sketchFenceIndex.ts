// Where the page's sketch fences are, kept up to date through edits without reading the page
// again: an edit inside a fence's body marks that fence changed, and only an edit that touches a
// line starting with backticks (a fence's opening or closing line, or one that may become one)
// makes the index find the fences anew.
import type { ChangeDesc, Text } from "@codemirror/state";
import { findSketchFences } from "fendra";

export interface IndexedFence {
  /** The body: from the line after the opening line to the end of the line before the closing one. */
  from: number;
  to: number;
  /** Changed since it was last linted. */
  changed: boolean;
}

const MAX_LINES_TO_CHECK = 64;

function linesOf(doc: Text): string[] {
  const lines: string[] = [];
  for (const iter = doc.iterLines(); !iter.next().done; ) lines.push(iter.value);
  return lines;
}

/** Every sketch fence of the document, all marked changed. */
export function indexFences(doc: Text): IndexedFence[] {
  return findSketchFences(linesOf(doc)).map((fence) => {
    const bodyLines = fence.bodyEnd - fence.bodyStart;
    if (bodyLines === 0) {
      const at = fence.bodyStart < doc.lines ? doc.line(fence.bodyStart + 1).from : doc.length;
      return { from: at, to: at, changed: true };
    }
    return { from: doc.line(fence.bodyStart + 1).from, to: doc.line(fence.bodyEnd).to, changed: true };
  });
}

/** Whether a line of `doc` touched by the range could open or close a fence. */
function touchesFenceLine(doc: Text, from: number, to: number): boolean {
  const first = doc.lineAt(from).number;
  const last = doc.lineAt(to).number;
  if (last - first > MAX_LINES_TO_CHECK) return true;
  for (let n = first; n <= last; n++) {
    if (doc.line(n).text.trimStart().startsWith("```")) return true;
  }
  return false;
}

/**
 * The index after `changes` took `before` to `after`: the same fences moved with the text, those
 * whose body an edit touched marked changed; or, after an edit that may have opened or closed a
 * fence, the fences found anew (`null` tells the caller to do that).
 */
export function mapFences<F extends IndexedFence>(fences: readonly F[], changes: ChangeDesc, before: Text, after: Text): F[] | null {
  let structural = false;
  changes.iterChangedRanges((fromA, toA, fromB, toB) => {
    if (structural) return;
    structural = touchesFenceLine(before, fromA, toA) || touchesFenceLine(after, fromB, toB);
  });
  if (structural) return null;
  return fences.map((fence) => ({
    ...fence,
    from: changes.mapPos(fence.from, -1),
    to: changes.mapPos(fence.to, 1),
    changed: fence.changed || changes.touchesRange(fence.from, fence.to) !== false,
  }));
}
