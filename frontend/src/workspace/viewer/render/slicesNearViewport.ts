// What the reading view does only for the slices near the viewport, watched slice by slice:
// - code is highlighted the first time its slice comes near: a long page has thousands of code
//   blocks, and most are never looked at;
// - tables and code blocks scroll sideways only while their slice is near (the class below):
//   each such block is a scrolling layer of the engine's, and with thousands of them every frame
//   that changed anything on a long page cost the engine ten milliseconds more.
import { CODE_ATTRIBUTE } from "./protocol";

/** How far outside the visible part of the page a slice counts as near. */
const AHEAD = "1500px 0px";
/** The class of a slice near the viewport. */
export const NEAR_CLASS = "doc-near";

function codeIds(wrapper: Element): string[] {
  return [...wrapper.querySelectorAll(`code[${CODE_ATTRIBUTE}]`)].map((code) => code.getAttribute(CODE_ATTRIBUTE) ?? "");
}

export class SlicesNearViewport {
  private readonly observer: IntersectionObserver | null;
  /** The slices whose code was asked to be highlighted. */
  private readonly asked = new WeakSet<Element>();

  /** `highlight` gets the ids of the code blocks of a slice that came near the viewport. */
  constructor(
    root: Element | null,
    private readonly highlight: (ids: string[]) => void,
  ) {
    // Without the observer (a test page) every slice counts as near.
    this.observer =
      typeof IntersectionObserver === "undefined"
        ? null
        : new IntersectionObserver((entries) => this.changed(entries), { root, rootMargin: AHEAD });
  }

  watch(wrapper: Element): void {
    if (this.observer) this.observer.observe(wrapper);
    else this.near([wrapper]);
  }

  forget(wrapper: Element): void {
    this.observer?.unobserve(wrapper);
  }

  stop(): void {
    this.observer?.disconnect();
  }

  private changed(entries: IntersectionObserverEntry[]): void {
    // Changes only: removing a class a slice does not have still sets its class attribute anew.
    for (const entry of entries)
      if (!entry.isIntersecting && entry.target.classList.contains(NEAR_CLASS)) entry.target.classList.remove(NEAR_CLASS);
    this.near(entries.filter((entry) => entry.isIntersecting).map((entry) => entry.target));
  }

  private near(wrappers: Element[]): void {
    const ids: string[] = [];
    for (const wrapper of wrappers) {
      if (!wrapper.classList.contains(NEAR_CLASS)) wrapper.classList.add(NEAR_CLASS);
      if (this.asked.has(wrapper)) continue;
      this.asked.add(wrapper);
      ids.push(...codeIds(wrapper));
    }
    if (ids.length > 0) this.highlight(ids);
  }
}
