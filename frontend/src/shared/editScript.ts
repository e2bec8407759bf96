// Myers' shortest edit script between two sequences, as runs of replaced elements. The Markdown
// editor uses it on lines to bring a text from disk in as the smallest change; the rich editor on
// lines and characters to find what an edit changed in a block and what the page writes its own
// way.

/** Elements `beforeFrom`..`beforeTo` of the first sequence replaced by `afterFrom`..`afterTo` of the second. */
export interface Run {
  beforeFrom: number;
  beforeTo: number;
  afterFrom: number;
  afterTo: number;
}

/**
 * The runs that turn `a` into `b`, in order; null when the two differ in more than `maxDistance`
 * elements (the script would cost too much to find).
 */
export function editScript(a: readonly string[], b: readonly string[], maxDistance: number): Run[] | null {
  const n = a.length;
  const m = b.length;
  if (n === 0 || m === 0) return n + m === 0 ? [] : [{ beforeFrom: 0, beforeTo: n, afterFrom: 0, afterTo: m }];
  const max = Math.min(n + m, maxDistance);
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
  if (found < 0) return null;
  // Walk back through the trace: each step is one inserted or removed element.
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
