// A page's remembered scroll offset is put back once the page is tall enough for it: the reading
// view shows a long page in slices, some time after the text is read, so the offset may be out of
// reach at first. The reader's own scrolling, a key or a pointer press ends the wait.

const GIVE_UP_MS = 15_000;
const READER_INPUT = ["wheel", "keydown", "pointerdown", "touchstart"] as const;

export interface ScrollRestore {
  /** Still waiting to put the offset back (scroll events meanwhile are not the reader's). */
  pending(): boolean;
  cancel(): void;
}

export function restoreScroll(element: HTMLElement, offset: number): ScrollRestore {
  let waiting = true;
  let frame = 0;
  const started = performance.now();
  const stop = () => {
    waiting = false;
    cancelAnimationFrame(frame);
    for (const type of READER_INPUT) element.removeEventListener(type, stop, true);
  };
  const attempt = () => {
    if (!waiting) return;
    if (element.scrollHeight - element.clientHeight >= offset || performance.now() - started > GIVE_UP_MS) {
      element.scrollTop = offset;
      stop();
      return;
    }
    frame = requestAnimationFrame(attempt);
  };
  for (const type of READER_INPUT) element.addEventListener(type, stop, { capture: true, passive: true });
  attempt();
  return { pending: () => waiting, cancel: stop };
}
