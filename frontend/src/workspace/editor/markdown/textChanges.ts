// A text from disk reaches the editor as the smallest set of changes, so the cursor, the
// selection and the undo history stay with the text around them. Lines are compared first (the
// common start and end cut off, then the shortest edit script of what is left), then each
// changed run of lines is narrowed to the characters that differ.
import { editScript } from "../../../shared/editScript";

export interface TextChange {
  from: number;
  to: number;
  insert: string;
}

/** Beyond this many changed lines the middle becomes one replacement: the diff stays cheap. */
const MAX_EDIT_DISTANCE = 500;

/**
 * The changes that turn `before` into `after`, both given as lines (without separators), with
 * positions as the editor counts them: each line break is one position.
 */
export function lineChanges(before: readonly string[], after: readonly string[], separator = "\n"): TextChange[] {
  let start = 0;
  while (start < before.length && start < after.length && before[start] === after[start]) start++;
  let endBefore = before.length;
  let endAfter = after.length;
  while (endBefore > start && endAfter > start && before[endBefore - 1] === after[endAfter - 1]) {
    endBefore--;
    endAfter--;
  }
  if (start === endBefore && start === endAfter) return [];

  const lineStarts = [0];
  for (let i = 0; i < before.length; i++) lineStarts.push(lineStarts[i] + before[i].length + 1);
  const script = editScript(before.slice(start, endBefore), after.slice(start, endAfter), MAX_EDIT_DISTANCE) ?? [
    { beforeFrom: 0, beforeTo: endBefore - start, afterFrom: 0, afterTo: endAfter - start },
  ];
  const changes: TextChange[] = [];
  for (const run of script) {
    const a0 = start + run.beforeFrom;
    const a1 = start + run.beforeTo;
    const b0 = start + run.afterFrom;
    const b1 = start + run.afterTo;
    changes.push(narrowed(before, after, lineStarts, a0, a1, b0, b1, separator));
  }
  return changes;
}

/** Lines a0..a1 of `before` replaced by b0..b1 of `after`, cut to the characters that differ. */
function narrowed(
  before: readonly string[],
  after: readonly string[],
  lineStarts: readonly number[],
  a0: number,
  a1: number,
  b0: number,
  b1: number,
  separator: string,
): TextChange {
  const docLength = lineStarts[before.length] - 1;
  // A run of whole lines, with the line break that ends it (or, at the end of the text, the one
  // before it), so removing and inserting lines keeps the other lines' breaks as they are.
  let from = lineStarts[a0];
  let to = lineStarts[a1];
  let oldText = before.slice(a0, a1).map((line) => line + "\n").join("");
  let newText = after.slice(b0, b1).map((line) => line + "\n").join("");
  if (to > docLength) {
    // The run reaches the last line, which has no break after it.
    if (a0 > 0) {
      from -= 1;
      oldText = "\n" + oldText;
      newText = "\n" + newText;
    }
    oldText = oldText.slice(0, -1);
    newText = newText.endsWith("\n") ? newText.slice(0, -1) : newText;
    to = docLength;
  }
  let head = 0;
  while (head < oldText.length && head < newText.length && oldText[head] === newText[head]) head++;
  let tail = 0;
  while (
    tail < oldText.length - head &&
    tail < newText.length - head &&
    oldText[oldText.length - 1 - tail] === newText[newText.length - 1 - tail]
  )
    tail++;
  const insert = newText.slice(head, newText.length - tail);
  return { from: from + head, to: to - tail, insert: separator === "\n" ? insert : insert.replaceAll("\n", separator) };
}
