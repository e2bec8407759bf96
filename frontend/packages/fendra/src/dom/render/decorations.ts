// What the renderer adds around every element: shadow, border, sticky note and selection handles.
import type { Box, SketchElement } from "../../model/types";
import { SELECTION } from "../canvas/colors";
import type { SketchCanvas } from "../canvas/SketchCanvas";
import { fontText } from "../canvas/fonts";
import { wrapLines } from "../text/wrap";

const off = (v: unknown): boolean => v === undefined || v === "false" || v === 0;

/** Runs the element's drawing inside a shadow group when its shadow attribute asks for one. */
export function withShadow(c: SketchCanvas, el: SketchElement, draw: () => void): void {
  const shadow = el.attrs.shadow;
  if (off(shadow)) {
    draw();
    return;
  }
  const blur = typeof shadow === "number" && Number.isFinite(shadow) && shadow > 0 ? Math.min(shadow, 200) : 6;
  c.group({ shadow: { color: "rgba(0, 0, 0, 0.22)", blur, x: 2, y: 2 } }, draw);
}

export function drawBorder(c: SketchCanvas, el: SketchElement, b: Box): void {
  const border = el.attrs.border;
  if (off(border)) return;
  let width = 1.5;
  let color = "#333";
  if (typeof border === "number") width = Number.isFinite(border) ? Math.max(0, border) : 1.5;
  else if (border !== "true") color = border;
  c.roughRect(b.x, b.y, b.w, b.h, { fill: "transparent", stroke: color, width });
}

export function drawNote(c: SketchCanvas, note: string, b: Box): void {
  const nx = b.x + b.w - 10;
  const ny = b.y - 20;
  c.line(b.x + b.w, b.y + 4, nx, ny + 28, { stroke: "#ca8a04", width: 1, dash: [4, 4] });
  c.group({ shadow: { color: "rgba(0,0,0,0.2)", blur: 6, x: 2, y: 2 } }, () => {
    c.roughRect(nx, ny, 120, 56, { fill: "#fef08a", stroke: "#ca8a04", width: 1.5 });
  });
  c.path(`M${nx + 106} ${ny} L${nx + 120} ${ny} L${nx + 120} ${ny + 14} Z`, { fill: "#fde047" });
  const font = fontText({ size: 11 });
  wrapLines((t) => c.measureText(t, font), note, 110, 3).forEach((line, i) =>
    c.text(line, nx + 5, ny + 5 + i * 14, { font, color: "#555", maxWidth: 110 }),
  );
}

/** Eight square handles on the corners and edge midpoints. */
export function drawHandles(c: SketchCanvas, b: Box): void {
  const xs = [b.x, b.x + b.w / 2, b.x + b.w];
  const ys = [b.y, b.y + b.h / 2, b.y + b.h];
  for (let i = 0; i < 3; i++) {
    for (let j = 0; j < 3; j++) {
      if (i === 1 && j === 1) continue;
      c.rect(xs[i] - 5, ys[j] - 5, 10, 10, { fill: SELECTION, stroke: "#fff", width: 1.5 });
    }
  }
}

export function drawSelectionOutline(c: SketchCanvas, b: Box): void {
  c.rect(b.x - 1, b.y - 1, b.w + 2, b.h + 2, { stroke: SELECTION, width: 1.5 });
  drawHandles(c, b);
}
