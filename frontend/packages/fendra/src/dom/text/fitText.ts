// Putting an element's text into its box: wrapped, shrunk, clipped or cut with "…". The element's
// overflow, textAlign and minFontSize attributes override what its type asks for.
import { readText } from "../../model/attrReaders";
import type { Box, SketchElement } from "../../model/types";
import { readStrictNumber } from "../../parse/numbers";
import { fontSize, fontText } from "../canvas/fonts";
import type { SketchCanvas } from "../canvas/SketchCanvas";
import { ellipsize, type Measure } from "./measure";
import { wrapLines } from "./wrap";

export type FitPolicy = "wrap" | "shrink" | "clip" | "ellipsis";
export type TextAlign = "left" | "center" | "right";
export type TextBaseline = "top" | "middle" | "bottom";

export interface FitSettings {
  policy: FitPolicy;
  align?: TextAlign;
  baseline?: TextBaseline;
  size: number;
  bold?: boolean;
  italic?: boolean;
  mono?: boolean;
  color?: string;
  inset?: number;
  /** The box to fit into, when not the element's. */
  box?: Box;
  lineHeight?: number;
  maxLines?: number;
}

/** Bisection steps of the shrink policy; the size is then within a fraction of a pixel. */
const SHRINK_STEPS = 8;

export function innerBox(box: Box, inset: number): Box {
  return { x: box.x + inset, y: box.y + inset, w: Math.max(0, box.w - 2 * inset), h: Math.max(0, box.h - 2 * inset) };
}

function alignFrom(el: SketchElement, fallback: TextAlign): TextAlign {
  const given = readText(el.attrs, "textAlign", "");
  if (given === "") return fallback;
  return given === "left" || given === "right" ? given : "center";
}

function minimumSize(el: SketchElement): number {
  const raw = el.attrs.minFontSize;
  const n = typeof raw === "number" ? raw : typeof raw === "string" ? readStrictNumber(raw) : undefined;
  return Math.max(6, n !== undefined && Number.isFinite(n) ? n : 9);
}

export function fitText(c: SketchCanvas, el: SketchElement, elementBox: Box, text: string, s: FitSettings): void {
  const policy = readText(el.attrs, "overflow", s.policy);
  const align = alignFrom(el, s.align ?? "left");
  const baseline = s.baseline ?? "top";
  const size = fontSize(s.size);
  const inner = innerBox(s.box ?? elementBox, s.inset ?? 0);
  const lineHeight = s.lineHeight !== undefined && s.lineHeight > 0 ? s.lineHeight : Math.round(size * 1.25);
  const ax = align === "left" ? inner.x : align === "right" ? inner.x + inner.w : inner.x + inner.w / 2;
  const ay = baseline === "top" ? inner.y : baseline === "bottom" ? inner.y + inner.h : inner.y + inner.h / 2;
  const fontOf = (px: number) => fontText({ size: px, bold: s.bold, italic: s.italic, mono: s.mono });
  const draw = (t: string, x: number, y: number, px: number, base: TextBaseline, maxWidth?: number) =>
    c.text(t, x, y, { font: fontOf(px), color: s.color, align, baseline: base, maxWidth });
  const measureAt = (px: number): Measure => {
    const font = fontOf(px);
    return (t) => c.measureText(t, font);
  };

  if (policy === "wrap") {
    const fitting = Math.max(1, Math.floor(inner.h / lineHeight));
    const limit = s.maxLines !== undefined ? Math.max(1, Math.min(s.maxLines, fitting)) : fitting;
    const lines = c.measuring(fontOf(size), (measure) => wrapLines(measure, text, inner.w, limit));
    // The block of lines sits at the top, middle or bottom; each line is centred in its slot.
    const blockHeight = lines.length * lineHeight;
    const top = baseline === "top" ? inner.y : baseline === "bottom" ? inner.y + inner.h - blockHeight : inner.y + (inner.h - blockHeight) / 2;
    lines.forEach((line, i) => draw(line, ax, top + i * lineHeight + lineHeight / 2, size, "middle", inner.w));
    return;
  }
  if (policy === "shrink") {
    draw(text, ax, ay, shrunkSize(measureAt, text, inner.w, size, minimumSize(el)), baseline, inner.w);
    return;
  }
  if (policy === "clip") {
    c.group({ clip: inner }, () => draw(text, ax, ay, size, baseline));
    return;
  }
  const shown = ellipsize(measureAt(size), text, inner.w);
  if (shown !== undefined) draw(shown, ax, ay, size, baseline);
}

/** The largest size (bisected, at least the minimum) at which the text fits the width. */
export function shrunkSize(measureAt: (px: number) => Measure, text: string, width: number, size: number, minimum: number): number {
  if (measureAt(size)(text) <= width) return size;
  let low = minimum;
  let high = size;
  for (let i = 0; i < SHRINK_STEPS && high - low > 0.5; i++) {
    const mid = (low + high) / 2;
    if (measureAt(mid)(text) <= width) low = mid;
    else high = mid;
  }
  return Math.max(minimum, Math.floor(low));
}

