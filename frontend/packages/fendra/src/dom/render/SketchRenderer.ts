// Draws one page of a laid-out document onto one canvas.
import type { Box, SketchDoc, SketchPage } from "../../model/types";
import { placeItems, type PlacedElement, type PositionedItem } from "../../layout/flatten";
import type { CanvasTarget, Canvas2D, PathFactory } from "../canvas/context";
import { getCanvasTheme, type CanvasTheme } from "../canvas/canvasTheme";
import { SketchCanvas, themedColour, type RandomSource } from "../canvas/SketchCanvas";
import { drawRoutineFor } from "../draw/registry";
import { drawArrow } from "./arrows";
import { drawBorder, drawHandles, drawNote, drawSelectionOutline, withShadow } from "./decorations";
import { pickPage } from "./pagePick";

export interface RenderOptions {
  /** Canvas size in sketch pixels; the canvas's current size when not given. */
  width?: number;
  height?: number;
  grid?: boolean;
  page?: number | string;
  selectedIds?: ReadonlySet<string>;
  hoveredId?: string;
  zoom?: number;
  /**
   * Canvas pixels per CSS pixel (the device pixel ratio). The canvas is sized width × ratio and
   * everything is drawn scaled by zoom × ratio, so a sketch stays sharp on dense screens. A
   * pointer maps back with (canvas pixels / CSS pixels) / zoom.
   */
  pixelRatio?: number;
  /** The colours to draw in; the theme the host set (setCanvasTheme) when not given. */
  theme?: CanvasTheme;
}

export interface RendererOptions {
  random?: RandomSource;
  createPath?: PathFactory;
}

export interface RenderResult {
  page: SketchPage | undefined;
  /** The drawn elements in drawing order, with page boxes. */
  elements: PlacedElement[];
  /** Every item of the page (rows, columns, calls, elements) with its page box, in drawing order. */
  items: PositionedItem[];
}

const GRID_STEP = 20;

export class SketchRenderer {
  private readonly canvas: CanvasTarget;
  private readonly options: RendererOptions;

  constructor(canvas: CanvasTarget, options: RendererOptions = {}) {
    this.canvas = canvas;
    this.options = options;
  }

  render(doc: SketchDoc, options: RenderOptions = {}): RenderResult {
    const ratio = positive(options.pixelRatio) ? options.pixelRatio : 1;
    const width = positive(options.width) ? options.width : this.canvas.width / ratio;
    const height = positive(options.height) ? options.height : this.canvas.height / ratio;
    const pixelW = Math.max(1, Math.round(width * ratio));
    const pixelH = Math.max(1, Math.round(height * ratio));
    if (this.canvas.width !== pixelW) this.canvas.width = pixelW;
    if (this.canvas.height !== pixelH) this.canvas.height = pixelH;
    const ctx = this.canvas.getContext("2d");
    if (!ctx) return { page: undefined, elements: [], items: [] };
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.clearRect(0, 0, pixelW, pixelH);
    ctx.scale(ratio, ratio);
    const theme = options.theme ?? getCanvasTheme();
    if (options.grid !== false) drawGrid(ctx, width, height, theme);

    const page = pickPage(doc, options.page);
    if (!page) return { page, elements: [], items: [] };
    const zoom = positive(options.zoom) ? options.zoom : 1;
    const c = new SketchCanvas(ctx, { ...this.options, view: { width: pixelW, scale: ratio * zoom }, theme });
    if (zoom !== 1) ctx.scale(zoom, zoom);

    const items = placeItems(page.elements);
    // The first item of an id wins, as in a depth-first search of the page.
    const boxes = new Map<string, Box>();
    for (const placed of items) if (!boxes.has(placed.item.id)) boxes.set(placed.item.id, placed.box);
    for (const arrow of page.arrows) {
      const from = boxes.get(arrow.from);
      const to = boxes.get(arrow.to);
      if (from && to) drawArrow(c, arrow, from, to);
    }
    const selected = options.selectedIds ?? new Set<string>();
    const elements: PlacedElement[] = [];
    for (const placed of items) {
      if (placed.item.kind !== undefined) continue;
      const drawn = { element: placed.item, box: placed.box };
      elements.push(drawn);
      drawElement(c, drawn, selected.has(placed.item.id), options.hoveredId === placed.item.id);
    }
    if (selected.size > 0) {
      for (const placed of items) {
        if (placed.depth !== 0 || placed.item.kind === undefined) continue;
        if (selected.has(placed.item.id)) drawSelectionOutline(c, placed.box);
      }
    }
    return { page, elements, items };
  }
}

function drawElement(c: SketchCanvas, placed: PlacedElement, selected: boolean, hovered: boolean): void {
  const { element: el, box } = placed;
  const draw = drawRoutineFor(el.type);
  withShadow(c, el, () => draw({ c, el, x: box.x, y: box.y, w: box.w, h: box.h, state: { selected, hovered } }));
  drawBorder(c, el, box);
  if (el.note) drawNote(c, el.note, box);
  if (selected) drawHandles(c, box);
}

function drawGrid(ctx: Canvas2D, width: number, height: number, theme: CanvasTheme): void {
  ctx.fillStyle = themedColour(ctx, "#fafaf8", theme);
  ctx.fillRect(0, 0, width, height);
  ctx.fillStyle = themedColour(ctx, "#e8e8e4", theme);
  for (let x = GRID_STEP; x < width; x += GRID_STEP) {
    for (let y = GRID_STEP; y < height; y += GRID_STEP) ctx.fillRect(x, y, 1.5, 1.5);
  }
}

const positive = (n: number | undefined): n is number => typeof n === "number" && Number.isFinite(n) && n > 0;
