// The part of a canvas 2D context the sketch draws with; a test can hand in a recording fake.

export type Canvas2D = Pick<
  CanvasRenderingContext2D,
  | "save"
  | "restore"
  | "beginPath"
  | "closePath"
  | "moveTo"
  | "lineTo"
  | "quadraticCurveTo"
  | "arc"
  | "rect"
  | "fill"
  | "stroke"
  | "clip"
  | "fillRect"
  | "clearRect"
  | "fillText"
  | "measureText"
  | "setLineDash"
  | "setTransform"
  | "scale"
  | "fillStyle"
  | "strokeStyle"
  | "lineWidth"
  | "lineCap"
  | "lineJoin"
  | "font"
  | "textAlign"
  | "textBaseline"
  | "globalAlpha"
  | "shadowColor"
  | "shadowBlur"
  | "shadowOffsetX"
  | "shadowOffsetY"
>;

/** A canvas as the renderer needs it: its pixel size and its 2D context. */
export interface CanvasTarget {
  width: number;
  height: number;
  getContext(kind: "2d"): Canvas2D | null;
}

/** Turns SVG path data into something the context can fill and stroke (Path2D in a page). */
export type PathFactory = (svgPathData: string) => Path2D;

export const browserPathFactory: PathFactory = (d) => new Path2D(d);
