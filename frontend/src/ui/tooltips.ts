// The window's tooltips: the hint of an element's `title`, drawn by the page instead of the web
// view. The web view's own tooltip stays up after its element is gone until the pointer moves,
// and sits under the pointer over whatever is below (the next row of a list). This one goes with
// its element and is placed against the element's edge: below it, or above it where there is no
// room, or beside it for an element marked `data-tip-side="right"` (a row of a list).

const SHOW_AFTER_MS = 600;
const CHECK_EVERY_MS = 200;
const GAP = 6;
const EDGE = 4;

interface Shown {
  anchor: HTMLElement;
  text: string;
  tip: HTMLElement | null;
  timer: ReturnType<typeof setTimeout> | undefined;
  check: ReturnType<typeof setInterval> | undefined;
}

/** Where a tip of `tip`'s size goes for an anchor with box `at`, inside a window of `view`. */
export function tipPosition(
  at: { left: number; top: number; right: number; bottom: number },
  tip: { width: number; height: number },
  view: { width: number; height: number },
  side: "below" | "right",
): { left: number; top: number } {
  const clampX = (x: number) => Math.max(EDGE, Math.min(x, view.width - tip.width - EDGE));
  const clampY = (y: number) => Math.max(EDGE, Math.min(y, view.height - tip.height - EDGE));
  if (side === "right" && at.right + GAP + tip.width <= view.width - EDGE) {
    return { left: at.right + GAP, top: clampY((at.top + at.bottom) / 2 - tip.height / 2) };
  }
  const centred = clampX((at.left + at.right) / 2 - tip.width / 2);
  const below = at.bottom + GAP;
  if (below + tip.height <= view.height - EDGE) return { left: centred, top: below };
  return { left: centred, top: clampY(at.top - GAP - tip.height) };
}

/** Starts the tooltips of this window; answers the function that stops them. */
export function installTooltips(root: Document = document): () => void {
  let shown: Shown | null = null;

  const hide = () => {
    if (!shown) return;
    const { anchor, text, tip, timer, check } = shown;
    shown = null;
    if (timer !== undefined) clearTimeout(timer);
    if (check !== undefined) clearInterval(check);
    tip?.remove();
    // The hint goes back for assistive tools, unless the element was given a new one meanwhile.
    if (!anchor.hasAttribute("title")) anchor.setAttribute("title", text);
  };

  const draw = (state: Shown) => {
    const tip = root.createElement("div");
    tip.setAttribute("role", "tooltip");
    tip.dataset.tooltip = "";
    tip.textContent = state.text;
    tip.className =
      "pointer-events-none fixed z-[2147483600] max-w-xs rounded-md bg-zinc-900 px-2 py-1 text-xs break-words text-zinc-50 shadow-md dark:bg-zinc-100 dark:text-zinc-900";
    tip.style.left = "0px";
    tip.style.top = "0px";
    // Inside an open modal dialog, which lies above everything else of the page.
    (state.anchor.closest("dialog[open]") ?? root.body).append(tip);
    const size = tip.getBoundingClientRect();
    const side = state.anchor.closest("[data-tip-side='right']") ? "right" : "below";
    const view = { width: root.documentElement.clientWidth, height: root.documentElement.clientHeight };
    const place = tipPosition(state.anchor.getBoundingClientRect(), size, view, side);
    tip.style.left = `${place.left}px`;
    tip.style.top = `${place.top}px`;
    state.tip = tip;
  };

  // An element that went away, or moved away from under a pointer at rest, takes its tip along.
  const stillThere = (anchor: HTMLElement) => anchor.isConnected && anchor.getClientRects().length > 0 && anchor.matches(":hover");

  const onOver = (event: Event) => {
    const anchor = (event.target as Element | null)?.closest?.<HTMLElement>("[title]");
    if (!anchor || anchor === shown?.anchor) return;
    hide();
    const text = anchor.getAttribute("title") ?? "";
    // Taken off while the pointer is on it, so the web view draws no tooltip of its own.
    anchor.removeAttribute("title");
    if (text.trim() === "") {
      anchor.setAttribute("title", text);
      return;
    }
    const state: Shown = { anchor, text, tip: null, timer: undefined, check: undefined };
    state.timer = setTimeout(() => {
      state.timer = undefined;
      if (shown === state && stillThere(anchor)) draw(state);
    }, SHOW_AFTER_MS);
    state.check = setInterval(() => {
      if (shown === state && !stillThere(anchor)) hide();
    }, CHECK_EVERY_MS);
    shown = state;
  };

  const onOut = (event: Event) => {
    const to = (event as MouseEvent).relatedTarget as Node | null;
    if (shown && !(to && shown.anchor.contains(to))) hide();
  };

  const passive = { capture: true, passive: true } as const;
  const gone = ["pointerdown", "keydown", "wheel", "scroll"] as const;
  root.addEventListener("mouseover", onOver, passive);
  root.addEventListener("mouseout", onOut, passive);
  for (const type of gone) root.addEventListener(type, hide, passive);
  root.defaultView?.addEventListener("blur", hide);
  return () => {
    hide();
    root.removeEventListener("mouseover", onOver, passive);
    root.removeEventListener("mouseout", onOut, passive);
    for (const type of gone) root.removeEventListener(type, hide, passive);
    root.defaultView?.removeEventListener("blur", hide);
  };
}
