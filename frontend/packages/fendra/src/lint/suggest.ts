// The nearest built-in type to a misspelt one.
import { ELEMENT_TYPES } from "../model/elementTypes";

export function editDistance(a: string, b: string): number {
  let prev = Array.from({ length: b.length + 1 }, (_, j) => j);
  for (let i = 1; i <= a.length; i++) {
    const row = [i];
    for (let j = 1; j <= b.length; j++) {
      row[j] = Math.min(prev[j] + 1, row[j - 1] + 1, prev[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    }
    prev = row;
  }
  return prev[b.length];
}

/** The closest type, the earliest in the type list on ties, when it is close enough. */
export function suggestType(type: string): string | undefined {
  const wanted = type.toLowerCase();
  const limit = Math.max(1, Math.floor(type.length / 3) + 1);
  let best: string | undefined;
  let bestDistance = Infinity;
  for (const candidate of ELEMENT_TYPES) {
    // The distance is at least the difference in length; skipping what cannot be offered keeps a
    // pasted blob in the type slot from costing its length times every type.
    if (Math.abs(wanted.length - candidate.length) > limit) continue;
    const d = editDistance(wanted, candidate);
    if (d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return bestDistance <= limit ? best : undefined;
}
