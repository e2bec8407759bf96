// After a link selects a page, the heading it names is scrolled to the top once that page shows.
// The page text arrives some time after the selection, and the workspace restores the page's own
// scroll offset two animation frames after it has read the page; so the scroll waits for the
// heading to be there, for a third frame and then 60 ms, and is tried again whenever the text
// changes for a short while after the click.

const SCROLL_DELAY_MS = 60;
const GIVE_UP_MS = 3000;
const FRAMES_TO_WAIT = 3;

let pending: { path: string; fragment: string; until: number } | null = null;

export function requestHeadingScroll(path: string, fragment: string): void {
  pending = fragment ? { path, fragment, until: Date.now() + GIVE_UP_MS } : null;
}

/**
 * Called whenever the shown page or its text changes: scrolls to the pending heading of that page.
 * Answers a cancel function.
 */
export function scrollToPendingHeading(path: string): () => void {
  const wanted = pending;
  if (!wanted || wanted.path !== path) return () => {};
  if (Date.now() > wanted.until) {
    pending = null;
    return () => {};
  }
  let frame = 0;
  let timer = 0;
  let framesLeft = FRAMES_TO_WAIT;
  const scroll = () => document.getElementById(wanted.fragment)?.scrollIntoView({ behavior: "smooth", block: "start" });
  const nextFrame = () => {
    if (--framesLeft > 0) frame = requestAnimationFrame(nextFrame);
    else timer = window.setTimeout(scroll, SCROLL_DELAY_MS);
  };
  frame = requestAnimationFrame(nextFrame);
  return () => {
    cancelAnimationFrame(frame);
    window.clearTimeout(timer);
  };
}
