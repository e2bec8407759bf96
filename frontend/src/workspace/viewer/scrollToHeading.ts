// After a link selects a page, the heading it names is scrolled to the top once that page shows.
// The page text arrives some time after the selection, and the workspace restores the page's own
// scroll position first, so the scroll waits for the heading and is retried for a short while.

const SCROLL_DELAY_MS = 60;
const GIVE_UP_MS = 3000;

let pending: { path: string; fragment: string; until: number } | null = null;

export function requestHeadingScroll(path: string, fragment: string): void {
  pending = fragment ? { path, fragment, until: Date.now() + GIVE_UP_MS } : null;
}

/**
 * Called whenever the shown page or its text changes: scrolls to the pending heading of that page
 * 60 ms later, for a few seconds after the link was followed (the text shown first may still be
 * the previous page's). Answers a cancel function for the timer.
 */
export function scrollToPendingHeading(path: string): () => void {
  const wanted = pending;
  if (!wanted || wanted.path !== path) return () => {};
  if (Date.now() > wanted.until) {
    pending = null;
    return () => {};
  }
  const timer = window.setTimeout(() => {
    const heading = document.getElementById(wanted.fragment);
    if (!heading) return;
    heading.scrollIntoView({ behavior: "smooth", block: "start" });
  }, SCROLL_DELAY_MS);
  return () => window.clearTimeout(timer);
}
