// When a project window is first shown. It is created hidden and shows itself once it has the
// page to show: the page list has arrived and, when a page is selected, that page's view has
// drawn (the view's code loads on demand, after the text is read). A view that never reports
// drawing still gets the window shown after a short bound, so a failure is seen, not hidden.

export const FIRST_PAINT_BOUND_MS = 1_000;

export interface FirstPaintGate {
  /** The workspace's readiness: the list has arrived, and the selected page (if any) is read. */
  setReady(ready: boolean, pageSelected: boolean): void;
  /** The page view has drawn its content. */
  pageDrawn(): void;
  /** Stops the bound's timer (the workspace went away). */
  dispose(): void;
}

export function createFirstPaintGate(
  show: () => void,
  timers: { set: (run: () => void, ms: number) => unknown; clear: (id: unknown) => void } = {
    set: (run, ms) => setTimeout(run, ms),
    clear: (id) => clearTimeout(id as ReturnType<typeof setTimeout>),
  },
): FirstPaintGate {
  let shown = false;
  let drawn = false;
  let ready = false;
  let bound: unknown = null;
  const stopBound = () => {
    if (bound !== null) timers.clear(bound);
    bound = null;
  };
  const showOnce = () => {
    if (shown) return;
    shown = true;
    stopBound();
    show();
  };
  return {
    setReady(isReady, pageSelected) {
      ready = isReady;
      if (shown || !ready) return;
      if (!pageSelected || drawn) showOnce();
      else bound ??= timers.set(showOnce, FIRST_PAINT_BOUND_MS);
    },
    pageDrawn() {
      drawn = true;
      if (ready) showOnce();
    },
    dispose: stopBound,
  };
}
