// Stacking order of a page's top-level items: later items are drawn on top.

export type ReorderKind = "front" | "back" | "forward" | "backward";

/** The list in its new order; `chosen` tells which items move. */
export function reorder<T>(items: readonly T[], chosen: (item: T) => boolean, kind: ReorderKind): T[] {
  const out = [...items];
  switch (kind) {
    case "front":
      return [...out.filter((i) => !chosen(i)), ...out.filter(chosen)];
    case "back":
      return [...out.filter(chosen), ...out.filter((i) => !chosen(i))];
    case "forward":
      // From the top down, so a run of chosen items climbs together.
      for (let i = out.length - 2; i >= 0; i--) {
        if (chosen(out[i]) && !chosen(out[i + 1])) [out[i], out[i + 1]] = [out[i + 1], out[i]];
      }
      return out;
    case "backward":
      for (let i = 1; i < out.length; i++) {
        if (chosen(out[i]) && !chosen(out[i - 1])) [out[i], out[i - 1]] = [out[i - 1], out[i]];
      }
      return out;
  }
}
