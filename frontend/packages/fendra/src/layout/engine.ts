// The flexbox engine (yoga's WebAssembly build): loaded once and shared by every sketch on the page.
import { loadYoga, type Yoga } from "yoga-layout/load";

let engine: Yoga | undefined;
let loading: Promise<Yoga> | undefined;

/** Loads the engine; later calls wait for the same load. */
export function initYoga(): Promise<void> {
  if (!loading) {
    const load = loadYoga().then(
      (yoga) => {
        if (loading === load) engine = yoga;
        return yoga;
      },
      (error: unknown) => {
        // A failed load is not remembered, so the next sketch tries again.
        if (loading === load) loading = undefined;
        throw error;
      },
    );
    loading = load;
  }
  return loading.then(() => undefined);
}

export function isYogaReady(): boolean {
  return engine !== undefined;
}

export function currentEngine(): Yoga | undefined {
  return engine;
}

/**
 * After a runtime error inside the engine its memory can no longer be trusted (an abort leaves
 * nodes half-built), so that instance is dropped and the next render loads a fresh one. One bad
 * sketch then never breaks every sketch in the window.
 */
export function discardEngine(broken: Yoga): void {
  if (engine !== broken) return;
  engine = undefined;
  loading = undefined;
}
