// Code blocks are highlighted when they come near the viewport: a long page has thousands of
// them, and most are never looked at. Slices are watched rather than each block.
import { CODE_ATTRIBUTE } from "./protocol";

/** How far outside the visible part of the page a block is already highlighted. */
const AHEAD = "1500px 0px";

function codeIds(wrapper: Element): string[] {
  return [...wrapper.querySelectorAll(`code[${CODE_ATTRIBUTE}]`)].map((code) => code.getAttribute(CODE_ATTRIBUTE) ?? "");
}

export class CodeNearViewport {
  private readonly observer: IntersectionObserver | null;

  /** `request` gets the ids of the code blocks of a slice that came near the viewport. */
  constructor(
    root: Element | null,
    private readonly request: (ids: string[]) => void,
  ) {
    // Without the observer (a test page) every block counts as near.
    this.observer =
      typeof IntersectionObserver === "undefined"
        ? null
        : new IntersectionObserver((entries) => this.near(entries), { root, rootMargin: AHEAD });
  }

  watch(wrapper: Element): void {
    const ids = codeIds(wrapper);
    if (ids.length === 0) return;
    if (this.observer) this.observer.observe(wrapper);
    else this.request(ids);
  }

  forget(wrapper: Element): void {
    this.observer?.unobserve(wrapper);
  }

  stop(): void {
    this.observer?.disconnect();
  }

  private near(entries: IntersectionObserverEntry[]): void {
    const ids: string[] = [];
    for (const entry of entries) {
      if (!entry.isIntersecting) continue;
      this.observer?.unobserve(entry.target);
      ids.push(...codeIds(entry.target));
    }
    if (ids.length > 0) this.request(ids);
  }
}
