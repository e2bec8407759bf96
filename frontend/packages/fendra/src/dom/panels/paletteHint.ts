// The one-time pill that tells a user of a floating palette how to open it.
import { isApplePlatform } from "../keyHints";
import { el } from "./widgets";

export const HINT_DISMISSED_KEY = "fendra:palette-toast-dismissed";
const SHOW_MS = 4000;
const FADE_MS = 220;

function dismissedBefore(): boolean {
  try {
    return sessionStorage.getItem(HINT_DISMISSED_KEY) === "1";
  } catch {
    // Storage refused (a sandboxed page): the hint then shows once per palette.
    return false;
  }
}

function recordDismissed(): void {
  try {
    sessionStorage.setItem(HINT_DISMISSED_KEY, "1");
  } catch (e) {
    console.warn("fendra: the palette hint cannot be remembered", e);
  }
}

export class PaletteHint {
  private pill: HTMLDivElement | undefined;
  private shown = false;
  private timer: ReturnType<typeof setTimeout> | undefined;

  showOnce(): void {
    if (this.shown || dismissedBefore()) return;
    this.shown = true;
    const keys = isApplePlatform() ? "⌘ K" : "Ctrl K";
    const pill = el(
      "div",
      {
        position: "fixed",
        top: "16px",
        left: "50%",
        transform: "translateX(-50%)",
        padding: "6px 14px",
        borderRadius: "999px",
        background: "rgba(17,24,39,0.92)",
        color: "#ffffff",
        font: "13px system-ui, -apple-system, sans-serif",
        zIndex: "2147482001",
        cursor: "pointer",
        opacity: "0",
        transition: "opacity 200ms ease",
      },
      `Press ${keys} to add elements`,
    );
    pill.dataset.fendraPanel = "toast";
    pill.addEventListener("click", () => this.dismiss());
    document.body.append(pill);
    requestAnimationFrame(() => (pill.style.opacity = "1"));
    this.pill = pill;
    this.timer = setTimeout(() => this.dismiss(), SHOW_MS);
  }

  dismiss(): void {
    const pill = this.pill;
    if (!pill) return;
    this.pill = undefined;
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    recordDismissed();
    pill.style.transition = `opacity ${FADE_MS}ms ease`;
    pill.style.opacity = "0";
    setTimeout(() => pill.remove(), FADE_MS);
  }

  dispose(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
    this.pill?.remove();
    this.pill = undefined;
  }
}
