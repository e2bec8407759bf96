// A text from disk reaches the editor as the smallest set of changes, so the cursor, the
// selection and the undo history stay with the text around them. Lines are compared first (the
// common start and end cut off, then the shortest edit script of what is left), then each
// changed run of lines is narrowed to the characters that differ.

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
  const script = editScript(before.slice(start, endBefore), after.slice(start, endAfter));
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

interface Run {
  beforeFrom: number;
  beforeTo: number;
  afterFrom: number;
  afterTo: number;
}

/** Myers' shortest edit script as runs of replaced lines; one run when it would cost too much. */
function editScript(a: readonly string[], b: readonly string[]): Run[] {
  const n = a.length;
  const m = b.length;
  const whole = [{ beforeFrom: 0, beforeTo: n, afterFrom: 0, afterTo: m }];
  if (n === 0 || m === 0) return whole;
  const max = Math.min(n + m, MAX_EDIT_DISTANCE);
  const offset = max + 1;
  const v = new Int32Array(2 * max + 3);
  const trace: Int32Array[] = [];
  let found = -1;
  for (let d = 0; d <= max && found < 0; d++) {
    trace.push(v.slice());
    for (let k = -d; k <= d; k += 2) {
      let x = k === -d || (k !== d && v[offset + k - 1] < v[offset + k + 1]) ? v[offset + k + 1] : v[offset + k - 1] + 1;
      let y = x - k;
      while (x < n && y < m && a[x] === b[y]) {
        x++;
        y++;
      }
      v[offset + k] = x;
      if (x >= n && y >= m) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return whole;
  // Walk back through the trace: each step is one inserted or removed line.
  const kept: [number, number][] = [];
  let x = n;
  let y = m;
  for (let d = found; d > 0; d--) {
    const prev = trace[d];
    const k = x - y;
    const down = k === -d || (k !== d && prev[offset + k - 1] < prev[offset + k + 1]);
    const prevK = down ? k + 1 : k - 1;
    const prevX = prev[offset + prevK];
    const prevY = prevX - prevK;
    while (x > prevX && y > prevY) kept.push([--x, --y]);
    x = prevX;
    y = prevY;
  }
  while (x > 0 && y > 0) kept.push([--x, --y]);
  kept.reverse();
  const runs: Run[] = [];
  let ai = 0;
  let bi = 0;
  for (const [ka, kb] of [...kept, [n, m] as [number, number]]) {
    if (ka > ai || kb > bi) runs.push({ beforeFrom: ai, beforeTo: ka, afterFrom: bi, afterTo: kb });
    ai = ka + 1;
    bi = kb + 1;
  }
  return runs;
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
