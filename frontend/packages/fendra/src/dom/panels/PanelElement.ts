// What the three panels share: their attributes, their frame and the editor they follow.
import { NEW_DOCUMENT_EVENT, type FendraEdit } from "../edit/FendraEdit";
import { onActiveEditorChange } from "../edit/activeEditor";
import { PanelFrame } from "./PanelFrame";

export const PANEL_ATTRIBUTES = ["for", "x", "y", "open", "mount", "dock", "theme"];

const RETRY_MS = 60;

export abstract class PanelElement extends HTMLElement {
  protected frame: PanelFrame | undefined;
  protected bound: FendraEdit | null = null;
  private unsubscribe: (() => void)[] = [];
  private retryTimer: ReturnType<typeof setTimeout> | undefined;
  private stopActive: (() => void) | undefined;

  protected abstract readonly panelTitle: string;
  protected abstract readonly frameWidth: number;
  protected abstract defaultPosition(): { x: number; y: number };
  /** Draws the panel's body from the bound editor. */
  protected abstract redraw(): void;
  /** Listens to the bound editor; returns what stops listening. */
  protected abstract subscribe(edit: FendraEdit): (() => void)[];
  /** Whether the panel binds by itself (with retries) or only when used. */
  protected readonly bindsEagerly: boolean = true;
  /** Whether the active editor is a candidate for the binding. */
  protected readonly followsActive: boolean = false;

  connectedCallback(): void {
    this.style.display = "none";
    if (!this.frame) {
      this.frame = new PanelFrame({
        title: this.panelTitle,
        width: this.frameWidth,
        ...this.defaultPosition(),
        closable: true,
        onClose: () => this.removeAttribute("open"),
      });
    }
    this.placeFrame();
    this.stopActive = onActiveEditorChange(() => this.activeEditorChanged());
    if (this.bindsEagerly) this.bind();
  }

  disconnectedCallback(): void {
    this.stopActive?.();
    this.stopActive = undefined;
    this.unbind();
    this.frame?.remove();
  }

  attributeChangedCallback(name: string, oldValue: string | null, value: string | null): void {
    if (oldValue === value || !this.frame || !this.isConnected) return;
    if (name === "for") {
      this.unbind();
      if (this.bindsEagerly) this.bind();
      else this.redraw();
      return;
    }
    this.placeFrame();
  }

  /** The attribute's number, or the fallback. */
  protected numberAttr(name: string, fallback: number): number {
    const raw = this.getAttribute(name);
    const n = raw === null ? NaN : Number(raw);
    return Number.isFinite(n) ? n : fallback;
  }

  protected get isDocked(): boolean {
    return this.hasAttribute("dock");
  }

  /** Floating panels show while open; docked ones always. */
  protected wantsVisible(): boolean {
    return this.isDocked || this.hasAttribute("open");
  }

  protected placeFrame(): void {
    const frame = this.frame;
    if (!frame) return;
    const mountId = this.getAttribute("mount");
    const parent = (mountId && document.getElementById(mountId)) || document.body;
    frame.mount(parent);
    frame.setTheme(this.getAttribute("theme"));
    const width = this.hasAttribute("width") ? this.numberAttr("width", this.frameWidth) : undefined;
    const height = this.hasAttribute("height") ? this.numberAttr("height", 0) : undefined;
    frame.setDocked(this.isDocked, width ?? (this.isDocked ? undefined : this.frameWidth), height);
    if (!this.isDocked) {
      const d = this.defaultPosition();
      frame.moveTo(this.numberAttr("x", d.x), this.numberAttr("y", d.y));
    }
    this.updateVisibility();
  }

  protected updateVisibility(): void {
    const show = this.wantsVisible();
    const was = this.frame?.visible;
    this.frame?.setVisible(show);
    if (show && !was) this.redraw();
  }

  protected activeEditorChanged(): void {
    if (this.followsActive && !this.getAttribute("for")) {
      this.unbind();
      this.bind();
    }
  }

  protected bind(): void {
    this.unbind();
    const edit = this.resolveEditor();
    if (!edit) {
      this.redraw();
      this.retryTimer = setTimeout(() => this.bind(), RETRY_MS);
      return;
    }
    this.bound = edit;
    const replaced = () => this.redraw();
    edit.addEventListener(NEW_DOCUMENT_EVENT, replaced);
    this.unsubscribe = [...this.subscribe(edit), () => edit.removeEventListener(NEW_DOCUMENT_EVENT, replaced)];
    this.redraw();
  }

  protected unbind(): void {
    if (this.retryTimer !== undefined) clearTimeout(this.retryTimer);
    this.retryTimer = undefined;
    for (const off of this.unsubscribe.splice(0)) off();
    this.bound = null;
  }

  protected abstract resolveEditor(): FendraEdit | null;
}
