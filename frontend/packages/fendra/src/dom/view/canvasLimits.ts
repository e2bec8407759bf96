// The web view refuses canvases past these sizes and then draws nothing at all; a sketch that
// would need more is drawn smaller instead.

export const MAX_CANVAS_SIDE = 16_384;
export const MAX_CANVAS_AREA = 64 * 1024 * 1024;

export interface CanvasPlan {
  /** Canvas size in CSS pixels. */
  width: number;
  height: number;
  /** Scale of the drawing; below 1 when the wanted size had to shrink. */
  zoom: number;
}

/**
 * Fits a wanted canvas (CSS pixels, at `pixelRatio` canvas pixels each) within the limits by
 * scaling it, and the drawing with it, down.
 */
export function planCanvas(width: number, height: number, pixelRatio: number): CanvasPlan {
  const w = Math.max(1, width);
  const h = Math.max(1, height);
  const pw = w * pixelRatio;
  const ph = h * pixelRatio;
  const scale = Math.min(1, MAX_CANVAS_SIDE / pw, MAX_CANVAS_SIDE / ph, Math.sqrt(MAX_CANVAS_AREA / (pw * ph)));
  if (scale >= 1) return { width: Math.round(w), height: Math.round(h), zoom: 1 };
  // Rounded down so that the canvas pixels stay within the limits after the ratio is applied.
  return { width: Math.max(1, Math.floor(w * scale)), height: Math.max(1, Math.floor(h * scale)), zoom: scale };
}
