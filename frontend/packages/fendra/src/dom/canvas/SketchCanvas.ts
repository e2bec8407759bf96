// All sketch drawing goes through this wrapper: plain primitives, the hand-drawn rough shapes
// built on them, text, and state groups. The random source is injectable so that tests (and
// anything that wants a still picture) can make the wobble deterministic.
import type { Box } from "../../model/types";
import type { CanvasTheme } from "./canvasTheme";
import { browserPathFactory, type Canvas2D, type PathFactory } from "./context";
import { darkPaint } from "./darkPaint";
import { DEFAULT_FONT_SIZE, fontText, type FontSpec } from "./fonts";

export type RandomSource = () => number;

export interface ShapeStyle {
  fill?: string;
  stroke?: string;
  width?: number;
  dash?: readonly number[];
  cap?: CanvasLineCap;
  join?: CanvasLineJoin;
}

export interface ArcStyle extends ShapeStyle {
  /** Close the segment back to its start. */
  closed?: boolean;
}

export interface TextStyle extends FontSpec {
  color?: string;
  align?: "left" | "center" | "right";
  baseline?: "top" | "middle" | "bottom";
  /** A full font text; replaces size, bold, italic and mono. */
  font?: string;
  /** The context compresses wider text into this width. */
  maxWidth?: number;
}

export interface RoughStyle {
  fill?: string;
  stroke?: string;
  width?: number;
  /** How far each corner may wander. */
  roughness?: number;
}

export interface GroupOptions {
  opacity?: number;
  shadow?: { color: string; blur: number; x: number; y: number };
  clip?: Box;
}

export interface SketchCanvasOptions {
  random?: RandomSource;
  createPath?: PathFactory;
  /** The canvas's width in its pixels and how many of them one sketch pixel takes. */
  view?: { width: number; scale: number };
  /** "dark" draws every colour with its lightness turned over; shadows stay as they are. */
  theme?: CanvasTheme;
}

const visible = (paint: string | undefined): paint is string => paint !== undefined && paint !== "transparent";
const finite = (n: number) => Number.isFinite(n);

export class SketchCanvas {
  readonly ctx: Canvas2D;
  private readonly random: RandomSource;
  private readonly createPath: PathFactory;
  private readonly view: SketchCanvasOptions["view"];
  private readonly theme: CanvasTheme;

  constructor(ctx: Canvas2D, options: SketchCanvasOptions = {}) {
    this.ctx = ctx;
    this.random = options.random ?? Math.random;
    this.createPath = options.createPath ?? browserPathFactory;
    this.view = options.view;
    this.theme = options.theme ?? "light";
  }

  /** A colour as this canvas draws it, in its theme. */
  colour(paint: string): string {
    return themedColour(this.ctx, paint, this.theme);
  }

  jitter(value: number, amount = 1.8): number {
    return value + (this.random() - 0.5) * amount;
  }

  /** A fresh uniform fraction in [0, 1) from the canvas's random source. */
  randomFraction(): number {
    return this.random();
  }

  rect(x: number, y: number, w: number, h: number, style: ShapeStyle = {}): void {
    this.ctx.beginPath();
    this.ctx.rect(x, y, w, h);
    this.paint(style);
  }

  line(x1: number, y1: number, x2: number, y2: number, style: ShapeStyle = {}): void {
    this.ctx.beginPath();
    this.ctx.moveTo(x1, y1);
    this.ctx.lineTo(x2, y2);
    this.paint({ ...style, fill: undefined, stroke: style.stroke ?? "#333" });
  }

  arc(cx: number, cy: number, radius: number, style: ShapeStyle = {}): void {
    this.arcSegment(cx, cy, radius, 0, Math.PI * 2, { ...style, closed: true });
  }

  arcSegment(cx: number, cy: number, radius: number, start: number, end: number, style: ArcStyle = {}): void {
    // A negative radius makes the context throw; a sketch never draws one.
    const r = finite(radius) ? Math.max(0, radius) : 0;
    this.ctx.beginPath();
    this.ctx.arc(cx, cy, r, start, end);
    if (style.closed) this.ctx.closePath();
    this.paint(style);
  }

  path(svgPathData: string, style: ShapeStyle = {}): void {
    const path = this.createPath(svgPathData);
    this.applyStroke(style);
    if (visible(style.fill)) {
      this.ctx.fillStyle = this.colour(style.fill);
      this.ctx.fill(path);
    }
    if (visible(style.stroke)) {
      this.ctx.strokeStyle = this.colour(style.stroke);
      this.ctx.stroke(path);
    }
    this.ctx.setLineDash([]);
  }

  /** A closed or open polyline through the points (the building block of rough shapes). */
  poly(points: readonly (readonly [number, number])[], closed: boolean, style: ShapeStyle): void {
    if (points.length === 0) return;
    this.ctx.beginPath();
    this.ctx.moveTo(points[0][0], points[0][1]);
    for (let i = 1; i < points.length; i++) this.ctx.lineTo(points[i][0], points[i][1]);
    if (closed) this.ctx.closePath();
    this.paint(style);
  }

  text(text: string, x: number, y: number, style: TextStyle = {}): void {
    if (text === "") return;
    const maxWidth = style.maxWidth;
    if (maxWidth !== undefined && !(maxWidth > 0)) return;
    const ctx = this.ctx;
    const font = style.font ?? fontText(style);
    const shown = this.withinView(text, font, style.align ?? "left");
    ctx.fillStyle = this.colour(style.color ?? "#222");
    ctx.textAlign = style.align ?? "left";
    ctx.textBaseline = style.baseline ?? "top";
    ctx.font = font;
    if (maxWidth !== undefined && finite(maxWidth)) ctx.fillText(shown, x, y, maxWidth);
    else ctx.fillText(shown, x, y);
  }

  /**
   * No more characters than the canvas has pixels for: a glyph takes at least a quarter of its
   * size, and one narrower than a pixel shows nothing. Drawing a line of hundreds of thousands of
   * characters costs seconds while a few hundred of them can show; the part kept is the one its
   * alignment puts in view.
   */
  private withinView(text: string, font: string, align: "left" | "center" | "right"): string {
    const view = this.view;
    if (!view) return text;
    const size = Number(/(\d+(?:\.\d+)?)px/.exec(font)?.[1] ?? DEFAULT_FONT_SIZE);
    const glyph = Math.max(1, size * view.scale * 0.25);
    const most = Math.ceil(view.width / glyph) + 1;
    if (!(most > 0) || text.length <= most) return text;
    const from = align === "left" ? 0 : align === "right" ? text.length - most : Math.floor((text.length - most) / 2);
    return wholeCharacters(text.slice(from, from + most));
  }

  /**
   * Runs `work` with a measure of texts in one font, set once: setting the context's font costs
   * more than measuring a word, and wrapping measures every word of a text.
   */
  measuring<T>(font: string, work: (measure: (text: string) => number) => T): T {
    const ctx = this.ctx;
    const before = ctx.font;
    ctx.font = font;
    try {
      return work((text) => ctx.measureText(text).width);
    } finally {
      ctx.font = before;
    }
  }

  measureText(text: string, font: string): number {
    const ctx = this.ctx;
    const before = ctx.font;
    ctx.font = font;
    const width = ctx.measureText(text).width;
    ctx.font = before;
    return width;
  }

  group(options: GroupOptions, draw: () => void): void {
    const ctx = this.ctx;
    ctx.save();
    try {
      if (options.opacity !== undefined) ctx.globalAlpha = options.opacity;
      if (options.shadow) {
        ctx.shadowColor = options.shadow.color;
        ctx.shadowBlur = options.shadow.blur;
        ctx.shadowOffsetX = options.shadow.x;
        ctx.shadowOffsetY = options.shadow.y;
      }
      if (options.clip) {
        const c = options.clip;
        ctx.beginPath();
        ctx.rect(c.x, c.y, Math.max(0, c.w), Math.max(0, c.h));
        ctx.clip();
      }
      draw();
    } finally {
      ctx.restore();
    }
  }

  /** The hand-drawn rectangle: wobbly corners and a faint second stroke along the top. */
  roughRect(x: number, y: number, w: number, h: number, style: RoughStyle = {}): void {
    const r = style.roughness ?? 1.5;
    const stroke = style.stroke ?? "#333";
    const width = style.width ?? 2;
    const corners: [number, number][] = [
      [this.jitter(x, r), this.jitter(y, r)],
      [this.jitter(x + w, r), this.jitter(y, r)],
      [this.jitter(x + w, r), this.jitter(y + h, r)],
      [this.jitter(x, r), this.jitter(y + h, r)],
    ];
    this.poly(corners, true, { fill: style.fill ?? "#fff", stroke, width });
    if (!visible(stroke)) return;
    this.group({ opacity: 0.3 }, () => {
      this.line(this.jitter(x, 0.4 * r), this.jitter(y - 0.5, 0.4 * r), this.jitter(x + w, 0.4 * r), this.jitter(y - 0.5, 0.4 * r), {
        stroke,
        width,
      });
    });
  }

  /** The hand-drawn line: both ends wander a little. */
  roughLine(x1: number, y1: number, x2: number, y2: number, style: ShapeStyle = {}): void {
    this.line(this.jitter(x1, 0.8), this.jitter(y1, 0.8), this.jitter(x2, 0.8), this.jitter(y2, 0.8), {
      stroke: style.stroke ?? "#333",
      width: style.width ?? 1.5,
      dash: style.dash,
    });
  }

  private applyStroke(style: ShapeStyle): void {
    const ctx = this.ctx;
    ctx.lineWidth = style.width !== undefined && finite(style.width) ? Math.max(0, style.width) : 1;
    ctx.lineCap = style.cap ?? "round";
    ctx.lineJoin = style.join ?? "round";
    ctx.setLineDash(style.dash ? [...style.dash] : []);
  }

  private paint(style: ShapeStyle): void {
    this.applyStroke(style);
    if (visible(style.fill)) {
      this.ctx.fillStyle = this.colour(style.fill);
      this.ctx.fill();
    }
    if (visible(style.stroke)) {
      this.ctx.strokeStyle = this.colour(style.stroke);
      this.ctx.stroke();
    }
    if (style.dash) this.ctx.setLineDash([]);
  }
}

/** `paint` in `theme` on `ctx`, which writes out any colour the theme's parser does not read. */
export function themedColour(ctx: Canvas2D, paint: string, theme: CanvasTheme): string {
  if (theme === "light") return paint;
  return darkPaint(paint, (colour) => {
    const before = ctx.fillStyle;
    ctx.fillStyle = colour;
    const written = String(ctx.fillStyle);
    ctx.fillStyle = before;
    return written;
  });
}

/** A slice without a half of a surrogate pair at either end. */
function wholeCharacters(text: string): string {
  const start = /^[\udc00-\udfff]/.test(text) ? 1 : 0;
  const end = /[\ud800-\udbff]$/.test(text) ? text.length - 1 : text.length;
  return text.slice(start, end);
}
