// A task of its own, soon: the page's turns let input and painting through between them without
// the minimum delay of nested timers. The page installs setImmediate before anything runs (see
// index.html); a page without it (the unit tests) falls back on a timer.
type Immediate = { setImmediate?: (run: () => void) => number; clearImmediate?: (id: number) => void };

/** Runs `turn` in a task of its own soon; answers the function that calls it off. */
export function nextTask(turn: () => void): () => void {
  const scope = globalThis as unknown as Immediate;
  if (typeof scope.setImmediate === "function" && typeof scope.clearImmediate === "function") {
    const id = scope.setImmediate(turn);
    return () => scope.clearImmediate?.(id);
  }
  const timer = setTimeout(turn, 0);
  return () => clearTimeout(timer);
}
