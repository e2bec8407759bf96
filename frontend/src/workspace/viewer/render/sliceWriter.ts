// Puts a page's HTML slices into the reading view a few at a time, so no task of the page's main
// thread runs long: each turn takes in slices for a few milliseconds, then lets input and
// painting through. Every slice is a wrapper the engine may skip laying out while it is far off
// screen (content-visibility), with a guess at its height until it has been laid out once.
//
// Putting the HTML in is the small part: styling what a turn added takes the engine several
// times as long, in the frame after it. So a turn also stops at a share of HTML, and the next
// turn waits for that frame: turns back to back had the engine style a dozen slices in one go,
// and the window took no input for a few hundred milliseconds at a time.
//
// A new page's first slice (about a screen) goes in on its own: the slices after it in the same
// turn made the first frame style and lay out several times the screen before showing it.
import { afterNextFrame, nextTask } from "../../../shared/nextTask";
import { CODE_ATTRIBUTE, type Slice } from "./protocol";

/** How long one turn may take in slices before it lets the page go on. */
export const TURN_BUDGET_MS = 8;
/**
 * How much HTML (in characters) one turn puts in: about four slices. Twice as much showed a 2 MB
 * page sooner, but made its longest task 15 to 20 ms longer.
 */
export const TURN_HTML = 36_000;

export interface SliceHooks {
  /** Finishes a slice's elements before it is shown (addresses of links and pictures). */
  prepare(wrapper: HTMLElement): void;
  /** A slice is on the page; `kept` when an earlier rendering had put the same slice there. */
  shown(wrapper: HTMLElement, slice: Slice, kept: boolean): void;
  /** A slice left the page (a newer rendering changed it, or the page changed). */
  removed(wrapper: HTMLElement): void;
  /** Every slice of the rendering is on the page. */
  done(): void;
}

/**
 * Marks the blocks whose bottom margin ends a slice (its last block and, for a list, the last
 * block of its last item) when the next slice brings its own gap, and unmarks them otherwise.
 */
function markEnd(wrapper: HTMLElement, beforeGap: boolean): void {
  const last = wrapper.lastElementChild;
  const inList = last?.tagName === "UL" || last?.tagName === "OL" ? last.lastElementChild?.lastElementChild : null;
  for (const element of [last, inList]) element?.classList.toggle("doc-slice-end", beforeGap);
}

type Work = { kind: "slice"; slice: Slice } | { kind: "done"; slices: number } | { kind: "code"; id: string; html: string | null };

export class SliceWriter {
  private readonly wrappers: HTMLElement[] = [];
  /** What each shown slice was made of: its HTML and its blocks' contents. */
  private readonly madeOf = new WeakMap<HTMLElement, string>();
  private readonly codeElements = new Map<string, HTMLElement>();
  private queue: Work[] = [];
  private cancelTurn: (() => void) | null = null;
  /** A turn took in HTML and the engine has not drawn a frame since. */
  private frameOwed = false;
  private hooks: SliceHooks | null = null;

  constructor(private readonly container: HTMLElement) {}

  /**
   * A new rendering begins. Of the same page, its slices replace the shown ones one by one
   * (unchanged ones stay, with their diagrams and highlighting); of another page, the old one
   * goes at once.
   */
  begin(samePage: boolean, hooks: SliceHooks): void {
    this.stop();
    // Another page's first screen goes in at once, whatever frame the last one waits for.
    this.frameOwed = false;
    this.codeElements.clear();
    if (!samePage) this.removeFrom(0);
    this.hooks = hooks;
  }

  add(slice: Slice): void {
    this.enqueue({ kind: "slice", slice });
  }

  finish(slices: number): void {
    this.enqueue({ kind: "done", slices });
  }

  highlighted(code: { id: string; html: string | null }[]): void {
    for (const { id, html } of code) this.enqueue({ kind: "code", id, html });
  }

  /** Stops taking in what is queued. */
  stop(): void {
    this.queue = [];
    this.cancelTurn?.();
    this.cancelTurn = null;
  }

  private enqueue(work: Work): void {
    this.queue.push(work);
    this.cancelTurn ??= (this.frameOwed ? afterNextFrame : nextTask)(() => this.turn());
  }

  private turn(): void {
    this.cancelTurn = null;
    const start = performance.now();
    // A page with nothing shown yet takes its first slice alone.
    const opening = this.wrappers.length === 0;
    let html = 0;
    let full = false;
    // A full turn still takes the rendering's end when that is all that follows: it puts nothing
    // on the page, and leaving it for the next turn kept the page from being done for a frame.
    while (this.queue.length > 0 && !(full && this.queue[0]!.kind !== "done")) {
      // No forced layout here: laid out before the engine's next frame has decided which
      // wrappers are far off screen, every new wrapper's content would be laid out.
      const work = this.queue.shift()!;
      this.run(work);
      if (work.kind === "slice") html += work.slice.html.length;
      full ||= (work.kind === "slice" && opening) || performance.now() - start >= TURN_BUDGET_MS || html >= TURN_HTML;
    }
    if (html > 0 && !this.frameOwed) {
      this.frameOwed = true;
      afterNextFrame(() => (this.frameOwed = false));
    }
    if (this.queue.length > 0) this.cancelTurn = afterNextFrame(() => this.turn());
  }

  private run(work: Work): void {
    if (work.kind === "slice") this.put(work.slice);
    else if (work.kind === "done") {
      this.removeFrom(work.slices);
      this.hooks?.done();
    } else this.highlight(work.id, work.html);
  }

  private put(slice: Slice): void {
    const old = this.wrappers[slice.index];
    const previous = this.wrappers[slice.index - 1];
    if (previous) markEnd(previous, slice.opensWithGap);
    const content = `${slice.html}\u0000${JSON.stringify(slice.blocks)}`;
    if (old && this.madeOf.get(old) === content) {
      this.collectCode(old);
      this.hooks?.shown(old, slice, true);
      return;
    }
    const wrapper = document.createElement("div");
    wrapper.className = "doc-slice";
    wrapper.setAttribute("style", `contain-intrinsic-size: auto ${slice.estimatedHeight}px`);
    wrapper.innerHTML = slice.html;
    this.hooks?.prepare(wrapper);
    this.madeOf.set(wrapper, content);
    if (old) {
      old.replaceWith(wrapper);
      this.hooks?.removed(old);
    } else {
      this.container.append(wrapper);
    }
    this.wrappers[slice.index] = wrapper;
    this.collectCode(wrapper);
    this.hooks?.shown(wrapper, slice, false);
  }

  private collectCode(wrapper: HTMLElement): void {
    for (const code of wrapper.querySelectorAll<HTMLElement>(`code[${CODE_ATTRIBUTE}]`))
      this.codeElements.set(code.getAttribute(CODE_ATTRIBUTE) ?? "", code);
  }

  private highlight(id: string, html: string | null): void {
    const code = this.codeElements.get(id);
    if (!code) return;
    this.codeElements.delete(id);
    if (html !== null) code.innerHTML = `${html}\n`;
    code.className = `hljs ${code.className}`;
    code.removeAttribute(CODE_ATTRIBUTE);
  }

  private removeFrom(index: number): void {
    for (const wrapper of this.wrappers.splice(index)) {
      wrapper.remove();
      this.hooks?.removed(wrapper);
    }
  }
}
