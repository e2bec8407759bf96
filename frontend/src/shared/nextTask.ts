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

/** A window whose frames have stopped (hidden) still goes on after this long. */
const FRAMELESS_MS = 100;

/**
 * Runs `turn` in a task of its own once the engine has drawn its next frame, so what the last
 * turn changed is styled and laid out before the next one adds more. Answers the function that
 * calls it off.
 */
export function afterNextFrame(turn: () => void): () => void {
  let cancelTask: (() => void) | null = null;
  let frame = 0;
  const go = () => {
    if (cancelTask) return;
    if (typeof cancelAnimationFrame === "function") cancelAnimationFrame(frame);
    clearTimeout(fallback);
    cancelTask = nextTask(turn);
  };
  const fallback = setTimeout(go, FRAMELESS_MS);
  if (typeof requestAnimationFrame === "function") frame = requestAnimationFrame(go);
  return () => {
    if (typeof cancelAnimationFrame === "function") cancelAnimationFrame(frame);
    clearTimeout(fallback);
    cancelTask?.();
    cancelTask = () => {};
  };
}
