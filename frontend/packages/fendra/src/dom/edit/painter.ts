// The renderer the edit element draws with.
import type { SketchPainter } from "../../edit/SketchEditor";
import { SketchRenderer } from "../render/SketchRenderer";

export type EditPainter = SketchPainter;

export function createPainter(canvas: HTMLCanvasElement): EditPainter {
  return new SketchRenderer(canvas);
}
