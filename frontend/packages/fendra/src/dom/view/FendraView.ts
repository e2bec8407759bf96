// <fendra-view>: a sketch text drawn read-only on a canvas.
import { applyFlexLayout } from "../../layout/applyFlexLayout";
import { initYoga } from "../../layout/engine";
import { contentBounds } from "../../layout/flatten";
import type { ComponentDef, SketchDoc, SketchPage } from "../../model/types";
import { FendraParseError } from "../../parse/errors";
import { parseSketch } from "../../parse/parseSketch";
import { shouldParseRaw } from "../../parse/rawRule";
import { SketchRenderer } from "../render/SketchRenderer";
import { pickPage } from "../render/pagePick";
import { onCanvasThemeChange } from "../canvas/canvasTheme";
import type { CanvasTarget } from "../canvas/context";
import { handFontAvailable, handFontReady, redrawWhenHandFontArrives } from "../canvas/handFont";
import { planCanvas } from "./canvasLimits";
import { columnScale } from "./columnScale";
import { importedComponentDefs, type ImportTexts } from "./importedComponents";
import { loadSource } from "./loadSource";
import { DEFAULT_VIEW_HEIGHT, DEFAULT_VIEW_WIDTH, fitToContent, pageAttribute, paddingAttribute, sizeAttribute } from "./viewSize";

export interface FendraRenderDetail {
  doc: SketchDoc;
  page: SketchPage | undefined;
}

const STYLE = ":host { display: block; } canvas { display: block; max-width: 100%; height: auto; } canvas[hidden] { display: none; } .problem { font: 12px system-ui, sans-serif; color: #b91c1c; margin: 4px 0 0; white-space: pre-wrap; } .problem:empty { display: none; }";

// Node (the parser's tests, the linter) loads this module without a DOM; the class is only ever
// constructed where custom elements exist.
const ElementBase: typeof HTMLElement = typeof HTMLElement === "undefined" ? (class {} as typeof HTMLElement) : HTMLElement;

export class FendraView extends ElementBase {
  static readonly observedAttributes = ["code", "src", "width", "height", "page", "fit", "padding", "imports"];

  private readonly canvas: HTMLCanvasElement;
  private readonly problem: HTMLElement;
  private readonly renderer: SketchRenderer;
  private importsProperty: ImportTexts;
  private importDefs: { key: ImportTexts; defs: ComponentDef[] } | undefined;
  private componentsProperty: readonly ComponentDef[] | undefined;
  private lastDocument: SketchDoc | undefined;
  /** Bumped by every render and by disconnection; a render that finds it changed stops. */
  private generation = 0;
  private renderQueued = false;
  private fetching: AbortController | undefined;
  private stopWatchingRatio: (() => void) | undefined;
  private stopWaitingForFont: (() => void) | undefined;
  private widthObserver: ResizeObserver | undefined;
  private stopFollowingTheme: (() => void) | undefined;
  /** The width the last drawing was fitted into; 0 before the first. */
  private paintedColumn = 0;

  constructor() {
    super();
    const root = this.attachShadow({ mode: "open" });
    const style = document.createElement("style");
    style.textContent = STYLE;
    this.canvas = document.createElement("canvas");
    this.canvas.width = DEFAULT_VIEW_WIDTH;
    this.canvas.height = DEFAULT_VIEW_HEIGHT;
    this.canvas.setAttribute("part", "canvas");
    // Until something is drawn there is nothing to show; a sketch that never parsed shows only
    // its reason, not an empty frame.
    this.canvas.hidden = true;
    this.problem = document.createElement("p");
    this.problem.className = "problem";
    this.problem.setAttribute("part", "problem");
    this.problem.setAttribute("role", "status");
    root.append(style, this.canvas, this.problem);
    this.renderer = new SketchRenderer(this.canvas as unknown as CanvasTarget);
  }

  connectedCallback(): void {
    // A host may have set properties before the element was defined; such a value hides the
    // accessor until it is taken over here.
    const own = this as { imports?: ImportTexts; importedComponents?: readonly ComponentDef[] };
    if (Object.prototype.hasOwnProperty.call(this, "imports")) {
      const early = own.imports;
      delete own.imports;
      this.importsProperty = early;
    }
    if (Object.prototype.hasOwnProperty.call(this, "importedComponents")) {
      const early = own.importedComponents;
      delete own.importedComponents;
      this.componentsProperty = early;
    }
    this.watchPixelRatio();
    this.watchColumn();
    // A new theme draws the last drawing again in its colours; nothing is read anew.
    this.stopFollowingTheme ??= onCanvasThemeChange(() => this.lastDocument && this.paint(this.lastDocument));
    this.requestRender();
  }

  disconnectedCallback(): void {
    this.generation++;
    this.renderQueued = false;
    this.fetching?.abort();
    this.fetching = undefined;
    this.stopWatchingRatio?.();
    this.stopWatchingRatio = undefined;
    this.stopWaitingForFont?.();
    this.stopWaitingForFont = undefined;
    this.widthObserver?.disconnect();
    this.widthObserver = undefined;
    this.stopFollowingTheme?.();
    this.stopFollowingTheme = undefined;
  }

  attributeChangedCallback(): void {
    if (this.isConnected) this.requestRender();
  }

  setCode(text: string): void {
    this.setAttribute("code", text);
  }

  get imports(): ImportTexts {
    return this.importsProperty ?? this.getAttribute("imports") ?? undefined;
  }

  set imports(value: ImportTexts) {
    this.importsProperty = value;
    if (this.isConnected) this.requestRender();
  }

  /**
   * Finished component definitions in scope, in place of import texts to parse: hosts that show
   * many sketches sharing one set of components parse that set once.
   */
  get importedComponents(): readonly ComponentDef[] | undefined {
    return this.componentsProperty;
  }

  set importedComponents(value: readonly ComponentDef[] | undefined) {
    this.componentsProperty = value;
    if (this.isConnected) this.requestRender();
  }

  /** The last document that was drawn. */
  get document(): SketchDoc | undefined {
    return this.lastDocument;
  }

  /** Moved to a screen of another density, the sketch is drawn again at that density. */
  private watchPixelRatio(): void {
    this.stopWatchingRatio?.();
    this.stopWatchingRatio = undefined;
    if (typeof window === "undefined" || typeof window.matchMedia !== "function") return;
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    const changed = () => {
      this.watchPixelRatio();
      this.requestRender();
    };
    query.addEventListener("change", changed, { once: true });
    this.stopWatchingRatio = () => query.removeEventListener("change", changed);
  }

  /**
   * A sketch wider than its column is drawn smaller to fit it; when the column's width changes,
   * the last drawing is fitted again (nothing is read anew).
   */
  private watchColumn(): void {
    if (typeof ResizeObserver === "undefined" || this.widthObserver) return;
    this.widthObserver = new ResizeObserver(() => {
      const doc = this.lastDocument;
      if (doc && this.paintedColumn !== this.columnWidth()) this.paint(doc);
    });
    this.widthObserver.observe(this);
  }

  /** The width the sketch may take: the element's own, as its column gives it. */
  private columnWidth(): number {
    return this.clientWidth;
  }

  /** Several attribute changes in one turn give one render. */
  private requestRender(): void {
    if (this.renderQueued) return;
    this.renderQueued = true;
    queueMicrotask(() => {
      if (!this.renderQueued) return;
      this.renderQueued = false;
      const generation = ++this.generation;
      this.renderNow(generation).catch((error: unknown) => {
        // Anything unexpected still ends as a visible message on this sketch alone.
        console.error("fendra-view: render failed", error);
        if (generation === this.generation) this.showProblem(`This sketch could not be drawn: ${messageOf(error)}`);
      });
    });
  }

  private async renderNow(generation: number): Promise<void> {
    const stale = () => generation !== this.generation;
    const text = await this.sourceText(stale);
    if (text === undefined || stale()) return;
    const imports = this.imports;
    const given = this.componentsProperty;
    let doc: SketchDoc;
    try {
      doc = given?.length
        ? parseSketch(text, { imports, importedComponents: given })
        : parseSketch(text, { raw: shouldParseRaw(text, imports), imports });
    } catch (error) {
      if (!(error instanceof FendraParseError)) throw error;
      // The canvas keeps its last drawing; the message says why nothing new appears.
      this.showProblem(error.line !== undefined ? `Line ${error.line}: ${error.message}` : error.message);
      return;
    }
    await initYoga();
    if (stale()) return;
    try {
      applyFlexLayout(doc, { components: given?.length ? [...given, ...this.importedDefs(imports)] : this.importedDefs(imports) });
    } catch (error) {
      // The engine has been replaced by then; the next render of any sketch gets a fresh one.
      console.error("fendra-view: layout failed", error);
      this.showProblem(`This sketch could not be laid out: ${messageOf(error)}`);
      return;
    }
    // Text fitting measures with the face it draws in, so the first drawing waits for it.
    await handFontReady();
    if (stale()) return;
    this.paint(doc);
  }

  private paint(doc: SketchDoc): void {
    const page = pageAttribute(this.getAttribute("page"));
    let width = sizeAttribute(this.getAttribute("width"), DEFAULT_VIEW_WIDTH);
    let height = sizeAttribute(this.getAttribute("height"), DEFAULT_VIEW_HEIGHT);
    if (this.getAttribute("fit") === "content") {
      const shown = pickPage(doc, page);
      const fitted = fitToContent(width, height, shown ? contentBounds(shown.elements) : undefined, paddingAttribute(this.getAttribute("padding")));
      width = fitted.width;
      height = fitted.height;
    }
    const ratio = typeof window !== "undefined" && window.devicePixelRatio > 0 ? window.devicePixelRatio : 1;
    const column = this.columnWidth();
    const scale = columnScale(width, column);
    const plan = planCanvas(width * scale, height * scale, ratio);
    this.canvas.style.width = `${plan.width}px`;
    this.lastDocument = doc;
    this.paintedColumn = column;
    const result = this.renderer.render(doc, { width: plan.width, height: plan.height, zoom: plan.zoom * scale, pixelRatio: ratio, page, grid: true });
    this.canvas.hidden = false;
    this.showProblem("");
    this.stopWaitingForFont?.();
    this.stopWaitingForFont = handFontAvailable() ? undefined : redrawWhenHandFontArrives(() => this.lastDocument && this.paint(this.lastDocument));
    const detail: FendraRenderDetail = { doc, page: result.page };
    this.dispatchEvent(new CustomEvent("fendra-render", { detail, bubbles: true }));
  }

  /** The code attribute, else the fetched src, else the element's own text. */
  private async sourceText(stale: () => boolean): Promise<string | undefined> {
    const code = this.getAttribute("code");
    if (code !== null) return code;
    const src = this.getAttribute("src");
    if (src !== null) {
      this.fetching?.abort();
      const controller = new AbortController();
      this.fetching = controller;
      const outcome = await loadSource(src, controller.signal);
      if (this.fetching === controller) this.fetching = undefined;
      if (stale()) return undefined;
      if (outcome.ok) return outcome.text;
      const own = this.textContent ?? "";
      if (own.trim() !== "") return own;
      this.showProblem(outcome.reason);
      return undefined;
    }
    return this.textContent ?? "";
  }

  private importedDefs(imports: ImportTexts): ComponentDef[] {
    if (!this.importDefs || this.importDefs.key !== imports) this.importDefs = { key: imports, defs: importedComponentDefs(imports) };
    return this.importDefs.defs;
  }

  private showProblem(message: string): void {
    this.problem.textContent = message;
  }
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Defines the element under its tag (or another) once, where custom elements exist. */
export function defineFendraView(tagName = "fendra-view"): void {
  if (typeof customElements === "undefined" || customElements.get(tagName)) return;
  customElements.define(tagName, class extends FendraView {});
}
