// What every draw routine gets, and the small pieces many of them share.
import { clamp, readFlag, readNumber, readNumberList, readPipeList, readText } from "../../model/attrReaders";
import type { Box, SketchElement } from "../../model/types";
import { stateStroke, type ElementState } from "../canvas/colors";
import type { SketchCanvas, TextStyle } from "../canvas/SketchCanvas";
import { fontText } from "../canvas/fonts";
import { fitText, type FitSettings } from "../text/fitText";
import { wrapLines } from "../text/wrap";

export interface DrawArgs {
  c: SketchCanvas;
  el: SketchElement;
  x: number;
  y: number;
  w: number;
  h: number;
  state: ElementState;
}

export type DrawRoutine = (d: DrawArgs) => void;

/**
 * Loops driven by a list from the text stop here: nothing past this many rows, tabs or points
 * can be told apart in a wireframe, and a hostile list must not stall the page.
 */
export const MAX_LIST_ITEMS = 200;
export const MAX_DATA_POINTS = 1000;

export const boxOf = (d: DrawArgs): Box => ({ x: d.x, y: d.y, w: d.w, h: d.h });

export const labelOr = (d: DrawArgs, fallback: string): string => (d.el.label !== "" ? d.el.label : fallback);

/** A number attribute; a non-finite one counts as absent too. */
export function num(d: DrawArgs, key: string, fallback: number): number {
  const n = readNumber(d.el.attrs, key, fallback);
  return Number.isFinite(n) ? n : fallback;
}

export const text = (d: DrawArgs, key: string, fallback: string): string => readText(d.el.attrs, key, fallback);
export const flag = (d: DrawArgs, key: string, fallback: boolean): boolean => readFlag(d.el.attrs, key, fallback);

export const items = (d: DrawArgs, key: string, fallback: readonly string[]): string[] =>
  readPipeList(d.el.attrs, key, fallback).slice(0, MAX_LIST_ITEMS);

export const numbers = (d: DrawArgs, key: string, fallback: readonly number[]): number[] =>
  readNumberList(d.el.attrs, key, fallback).slice(0, MAX_DATA_POINTS);

/** An integer attribute cut into [low, high]. */
export const clampedInt = (d: DrawArgs, key: string, fallback: number, low: number, high: number): number =>
  clamp(Math.floor(num(d, key, fallback)), low, high);

export function label(d: DrawArgs, t: string, x: number, y: number, style: TextStyle = {}): void {
  d.c.text(t, x, y, style);
}

export function fit(d: DrawArgs, t: string, s: FitSettings): void {
  fitText(d.c, d.el, boxOf(d), t, s);
}

/** An input field's frame. */
export function field(d: DrawArgs, box: Box = boxOf(d)): void {
  d.c.roughRect(box.x, box.y, box.w, box.h, { fill: "rgba(255,255,255,.97)", stroke: stateStroke(d.state), width: 1.5 });
}

/** A small "v" (down), ">" (right) chevron centred on (cx, cy). */
export function chevron(d: DrawArgs, cx: number, cy: number, direction: "down" | "right", color = "#666"): void {
  const s = 4;
  if (direction === "down") d.c.poly([[cx - s, cy - s / 2], [cx, cy + s / 2], [cx + s, cy - s / 2]], false, { stroke: color, width: 1.5 });
  else d.c.poly([[cx - s / 2, cy - s], [cx + s / 2, cy], [cx - s / 2, cy + s]], false, { stroke: color, width: 1.5 });
}

/** SVG path data of a closed polygon. */
export function polygonPath(points: readonly (readonly [number, number])[]): string {
  return points.map(([px, py], i) => `${i === 0 ? "M" : "L"}${round1(px)} ${round1(py)}`).join(" ") + " Z";
}

export const round1 = (n: number): number => Math.round(n * 10) / 10;

/** A small triangle pointing out of a side of the box, `size` long. */
export function sideTriangle(box: Box, side: string, size: number): [number, number][] {
  const cx = box.x + box.w / 2;
  const cy = box.y + box.h / 2;
  switch (side) {
    case "bottom":
      return [[cx - size, box.y + box.h], [cx + size, box.y + box.h], [cx, box.y + box.h + size]];
    case "left":
      return [[box.x, cy - size], [box.x, cy + size], [box.x - size, cy]];
    case "right":
      return [[box.x + box.w, cy - size], [box.x + box.w, cy + size], [box.x + box.w + size, cy]];
    default:
      return [[cx - size, box.y], [cx + size, box.y], [cx, box.y - size]];
  }
}

export interface WrappedStyle extends TextStyle {
  lineHeight: number;
  maxLines?: number;
}

/** Text wrapped into `width` from (x, y) down, one line per line height, within the box. */
export function wrapped(d: DrawArgs, t: string, x: number, y: number, width: number, style: WrappedStyle): void {
  if (t === "" || !(width > 0)) return;
  const font = style.font ?? fontText(style);
  const fitting = Math.max(1, Math.floor((d.y + d.h - y) / style.lineHeight));
  const limit = style.maxLines !== undefined ? Math.min(style.maxLines, fitting) : fitting;
  const lines = d.c.measuring(font, (measure) => wrapLines(measure, t, width, limit));
  lines.forEach((line, i) => d.c.text(line, x, y + i * style.lineHeight, { ...style, font, maxWidth: width }));
}

/** The thin outline text-like types show when hovered or selected, 2 px outside their box. */
export function stateOutline(d: DrawArgs): void {
  if (!d.state.selected && !d.state.hovered) return;
  d.c.rect(d.x - 2, d.y - 2, d.w + 4, d.h + 4, { stroke: stateStroke(d.state), width: 1 });
}
