// <fendra-edit>: the visual sketch editor, a canvas driven by a SketchEditor.
import type { SketchDoc } from "../../model/types";
import { SketchEditor } from "../../edit/SketchEditor";
import { initYoga, isYogaReady, applyFlexLayout, contentBounds } from "../../layout/index";
import { createPainter, type EditPainter } from "./painter";
import { setActiveEditor, getActiveEditor } from "./activeEditor";
import { EditController } from "./controller";
import { LabelEditor } from "./labelEditor";
import { SketchContextMenu } from "./contextMenu";
import { EDIT_STYLE } from "./style";
import { loadSketchText } from "./source";
import { onCanvasThemeChange } from "../canvas/canvasTheme";
import { handFontAvailable, handFontReady, redrawWhenHandFontArrives } from "../canvas/handFont";

/** Raised on the element (not bubbling) when its document was replaced rather than edited. */
export const NEW_DOCUMENT_EVENT = "fendra-newdocument";

const DEFAULT_WIDTH = 860;
const DEFAULT_HEIGHT = 600;
const DEFAULT_FIT_PADDING = 16;

const editorLayout = { isReady: isYogaReady, apply: (doc: SketchDoc) => void applyFlexLayout(doc) };

export class FendraEdit extends HTMLElement {
  static readonly observedAttributes = ["code", "src", "width", "height", "page", "readonly", "mode", "fit", "imports"];

  readonly editor: SketchEditor;
  readonly canvas: HTMLCanvasElement;
  private readonly wrapper: HTMLDivElement;
  private readonly painter: EditPainter;
  private rubberBand: HTMLDivElement | undefined;
  private rubberRect: { x: number; y: number; w: number; h: number } | undefined;
  private zoom = 1;
  private observerInCharge = false;
  private observer: ResizeObserver | undefined;
  private controller: EditController | undefined;
  private labelEditor: LabelEditor | undefined;
  private menu: SketchContextMenu | undefined;
  private frame = 0;
  private connection = 0;
  private hoveredId: string | undefined;
  private announcedCode: string | undefined;
  private readonly markActive = () => setActiveEditor(this);
  private stopWaitingForFont: (() => void) | undefined;
  private stopFollowingTheme: (() => void) | undefined;

  constructor() {
    super();
    const root = this.attachShadow({ mode: "open" });
    const style = document.createElement("style");
    style.textContent = EDIT_STYLE;
    this.wrapper = document.createElement("div");
    this.wrapper.className = "host";
    this.wrapper.setAttribute("part", "host");
    this.canvas = document.createElement("canvas");
    this.canvas.setAttribute("part", "canvas");
    this.canvas.tabIndex = 0;
    this.canvas.width = DEFAULT_WIDTH;
    this.canvas.height = DEFAULT_HEIGHT;
    this.wrapper.append(this.canvas);
    root.append(style, this.wrapper);
    this.painter = createPainter(this.canvas);
    this.editor = new SketchEditor({
      code: "",
      readonly: this.hasAttribute("readonly"),
      imports: this.getAttribute("imports") ?? undefined,
      layout: editorLayout,
    });
    this.editor.on("change", ({ code }) => {
      // A click on an item ends its (empty) drag with a commit; the host only hears of new text.
      if (code !== this.announcedCode) {
        this.announcedCode = code;
        this.dispatchEvent(new CustomEvent("change", { detail: { code }, bubbles: true }));
      }
      this.scheduleRepaint();
    });
    this.editor.on("select", ({ ids }) => {
      this.dispatchEvent(new CustomEvent("select", { detail: { ids }, bubbles: true }));
      this.scheduleRepaint();
    });
    this.editor.on("page", (payload) => {
      this.dispatchEvent(new CustomEvent("page", { detail: payload, bubbles: true }));
      const name = this.editor.editingComponent ?? null;
      this.dispatchEvent(new CustomEvent("componenteditmode", { detail: { name }, bubbles: true, composed: true }));
      this.scheduleRepaint();
    });
  }

  get document(): SketchDoc {
    return this.editor.doc;
  }

  get code(): string {
    return this.editor.code;
  }

  set code(text: string) {
    this.setAttribute("code", text);
  }

  get imports(): string | undefined {
    return this.editor.imports;
  }

  set imports(text: string | undefined) {
    this.editor.setImports(text);
    this.announceNewDocument();
    this.scheduleRepaint();
  }

  getZoom(): number {
    return this.zoom;
  }

  async connectedCallback(): Promise<void> {
    const connection = ++this.connection;
    this.addEventListener("pointerdown", this.markActive, true);
    this.addEventListener("focusin", this.markActive, true);
    this.labelEditor = new LabelEditor(this, this.wrapper);
    this.menu = new SketchContextMenu(this);
    this.controller = new EditController(this);
    this.sizeFromAttributes();
    this.startObserver();
    this.stopFollowingTheme ??= onCanvasThemeChange(() => this.scheduleRepaint());
    try {
      await initYoga();
    } catch (e) {
      // Without the engine the sketch still edits with its written boxes.
      console.error("fendra-edit: the layout engine did not load", e);
    }
    const text = await loadSketchText(this);
    // Text fitting measures with the face it draws in, so the first drawing waits for it.
    await handFontReady();
    if (connection !== this.connection || !this.isConnected) return;
    // Imports set while the element was not connected take effect now.
    const imports = this.getAttribute("imports") ?? undefined;
    if ((imports === "" ? undefined : imports) !== this.editor.imports) this.guard(() => this.editor.setImports(imports));
    this.applyText(text);
    this.applyPage();
    this.scheduleRepaint();
  }

  disconnectedCallback(): void {
    this.connection++;
    this.removeEventListener("pointerdown", this.markActive, true);
    this.removeEventListener("focusin", this.markActive, true);
    this.controller?.dispose();
    this.controller = undefined;
    this.labelEditor?.dispose();
    this.labelEditor = undefined;
    this.menu?.dispose();
    this.menu = undefined;
    this.observer?.disconnect();
    this.observer = undefined;
    if (this.frame) cancelAnimationFrame(this.frame);
    this.frame = 0;
    this.stopWaitingForFont?.();
    this.stopWaitingForFont = undefined;
    this.stopFollowingTheme?.();
    this.stopFollowingTheme = undefined;
    if (getActiveEditor() === this) setActiveEditor(null);
  }

  attributeChangedCallback(name: string, oldValue: string | null, value: string | null): void {
    if (oldValue === value) return;
    if (name === "readonly") this.editor.setReadonly(value !== null);
    if (!this.isConnected || !this.controller) return;
    switch (name) {
      case "code":
        if (value !== null) this.applyText(value);
        break;
      case "src":
        if (!this.hasAttribute("code")) void this.reloadSource();
        break;
      case "width":
      case "height":
        this.sizeFromAttributes();
        break;
      case "page":
        this.applyPage();
        break;
      case "imports":
        this.guard(() => this.editor.setImports(value ?? undefined));
        this.announceNewDocument();
        break;
    }
    this.scheduleRepaint();
  }

  /** Repaints at most once per animation frame, however many changes came in. */
  scheduleRepaint(): void {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => {
      this.frame = 0;
      this.paint();
    });
  }

  /** Paints now; the benchmark and the tests call it directly. */
  paint(): void {
    // The scale holds still while a press is dragged, so the item stays under the pointer.
    if (!this.controller?.gestureActive) this.zoom = this.computeZoom();
    this.editor.render(this.painter, this.canvas.width, this.canvas.height, {
      zoom: this.zoom,
      ...(this.hoveredId !== undefined ? { hoveredId: this.hoveredId } : {}),
    });
    this.placeRubberBand();
    if (!this.stopWaitingForFont && !handFontAvailable()) {
      this.stopWaitingForFont = redrawWhenHandFontArrives(() => {
        this.stopWaitingForFont = undefined;
        this.scheduleRepaint();
      });
    }
  }

  setHovered(id: string | undefined): void {
    if (id === this.hoveredId) return;
    this.hoveredId = id;
    this.scheduleRepaint();
  }

  /** A client point in sketch coordinates. */
  toSketchPoint(clientX: number, clientY: number): { x: number; y: number } {
    const r = this.canvas.getBoundingClientRect();
    const sx = r.width > 0 ? this.canvas.width / r.width : 1;
    const sy = r.height > 0 ? this.canvas.height / r.height : 1;
    return { x: ((clientX - r.left) * sx) / this.zoom, y: ((clientY - r.top) * sy) / this.zoom };
  }

  /** A sketch box in CSS pixels of the wrapper. */
  toWrapperBox(box: { x: number; y: number; w: number; h: number }): { x: number; y: number; w: number; h: number } {
    const r = this.canvas.getBoundingClientRect();
    const ratio = this.canvas.width > 0 && r.width > 0 ? r.width / this.canvas.width : 1;
    const k = this.zoom * ratio;
    return {
      x: box.x * k + this.canvas.offsetLeft,
      y: box.y * k + this.canvas.offsetTop,
      w: box.w * k,
      h: box.h * k,
    };
  }

  /** The middle of what the canvas shows, in sketch coordinates. */
  visibleCenter(): { x: number; y: number } {
    return { x: this.canvas.width / 2 / this.zoom, y: this.canvas.height / 2 / this.zoom };
  }

  setRubberBand(rect: { x: number; y: number; w: number; h: number } | undefined): void {
    this.rubberRect = rect;
    if (rect) this.scheduleRepaint();
    else this.placeRubberBand();
  }

  openLabelEditor(id: string): void {
    this.labelEditor?.open(id);
  }

  openContextMenu(clientX: number, clientY: number): void {
    this.menu?.open(clientX, clientY);
  }

  /** Asks the host page for the definition of a component that is not defined in this sketch. */
  goToDefinition(componentName: string): void {
    const known = this.editor.components().find((c) => c.name === componentName && c.origin === "imported");
    const detail = { componentName, origin: known ? "imported" : "unknown", hint: known?.hint };
    this.dispatchEvent(new CustomEvent("gotodefinition", { detail, bubbles: true, composed: true }));
  }

  private applyText(text: string): void {
    if (text === this.editor.code) {
      this.editor.relayout();
      return;
    }
    this.guard(() => this.editor.setCode(text));
    this.announcedCode = this.editor.code;
    this.announceNewDocument();
  }

  /**
   * A new text or new imports replace the document without an editor event (they are no edit of
   * the user's); the panels hear of it from this event instead.
   */
  private announceNewDocument(): void {
    this.dispatchEvent(new CustomEvent(NEW_DOCUMENT_EVENT));
  }

  private async reloadSource(): Promise<void> {
    const connection = this.connection;
    const text = await loadSketchText(this);
    if (connection === this.connection && this.isConnected) {
      this.applyText(text);
      this.scheduleRepaint();
    }
  }

  private applyPage(): void {
    const page = this.getAttribute("page");
    if (page === null) return;
    const asIndex = /^\d+$/.test(page.trim()) ? Number(page) : undefined;
    this.editor.setPage(asIndex ?? page);
  }

  /** A text that does not read leaves the sketch as it was; the host learns why. */
  private guard(apply: () => void): void {
    try {
      apply();
    } catch (e) {
      console.error("fendra-edit: the sketch text does not read", e);
      const message = e instanceof Error ? e.message : String(e);
      this.dispatchEvent(new CustomEvent("fendra-error", { detail: { message }, bubbles: true }));
    }
  }

  private sizeFromAttributes(): void {
    const size = (name: string, fallback: number) => {
      const n = Number(this.getAttribute(name));
      return this.hasAttribute(name) && Number.isFinite(n) ? Math.max(1, Math.round(n)) : fallback;
    };
    const w = size("width", DEFAULT_WIDTH);
    const h = size("height", DEFAULT_HEIGHT);
    if (!this.observerInCharge) {
      if (this.canvas.width !== w) this.canvas.width = w;
      if (this.canvas.height !== h) this.canvas.height = h;
    }
    if (!this.style.minWidth) this.style.minWidth = `${w}px`;
    if (!this.style.minHeight) this.style.minHeight = `${h}px`;
  }

  private startObserver(): void {
    if (typeof ResizeObserver === "undefined") return;
    this.observer = new ResizeObserver((entries) => {
      const rect = entries[entries.length - 1]?.contentRect;
      if (!rect || rect.width < 1 || rect.height < 1) return;
      const w = Math.max(1, Math.round(rect.width));
      const h = Math.max(1, Math.round(rect.height));
      this.observerInCharge = true;
      if (this.canvas.width === w && this.canvas.height === h) return;
      this.canvas.width = w;
      this.canvas.height = h;
      this.scheduleRepaint();
    });
    this.observer.observe(this.canvas);
  }

  private computeZoom(): number {
    if (this.getAttribute("fit") !== "content") return 1;
    const bounds = contentBounds(this.editor.currentPage.elements);
    if (!bounds) return 1;
    const padding = Math.max(0, Number(this.getAttribute("padding") ?? DEFAULT_FIT_PADDING) || 0);
    const right = bounds.x + bounds.w + padding;
    const bottom = bounds.y + bounds.h + padding;
    return Math.min(1, this.canvas.width / Math.max(1, right), this.canvas.height / Math.max(1, bottom));
  }

  private placeRubberBand(): void {
    if (!this.rubberRect) {
      this.rubberBand?.remove();
      this.rubberBand = undefined;
      return;
    }
    if (!this.rubberBand) {
      this.rubberBand = document.createElement("div");
      this.rubberBand.className = "rubber-band";
      this.rubberBand.setAttribute("part", "rubber-band");
      this.wrapper.append(this.rubberBand);
    }
    const b = this.toWrapperBox(this.rubberRect);
    Object.assign(this.rubberBand.style, { left: `${b.x}px`, top: `${b.y}px`, width: `${b.w}px`, height: `${b.h}px` });
  }
}

export function defineFendraEdit(name = "fendra-edit"): void {
  if (typeof customElements === "undefined" || customElements.get(name)) return;
  customElements.define(name, class extends FendraEdit {});
}
