// A stand-in for a canvas 2D context that records every call with the paint state at that
// moment. Text is measured as 0.55 of the font size per character, so fitting is predictable.
import type { Canvas2D } from "../canvas/context";

export interface RecordedCall {
  op: string;
  args: unknown[];
  fillStyle: string;
  strokeStyle: string;
  font: string;
  lineWidth: number;
  globalAlpha: number;
}

export function fontPixels(font: string): number {
  const m = /(\d+(?:\.\d+)?)px/.exec(font);
  return m ? Number(m[1]) : 10;
}

export function fakeTextWidth(text: string, font: string): number {
  return Array.from(text).length * fontPixels(font) * 0.55;
}

type State = Pick<RecordedCall, "fillStyle" | "strokeStyle" | "font" | "lineWidth" | "globalAlpha"> & {
  lineCap: CanvasLineCap;
  lineJoin: CanvasLineJoin;
  textAlign: CanvasTextAlign;
  textBaseline: CanvasTextBaseline;
  shadowColor: string;
  shadowBlur: number;
  shadowOffsetX: number;
  shadowOffsetY: number;
};

const initial = (): State => ({
  fillStyle: "#000000",
  strokeStyle: "#000000",
  font: "10px sans-serif",
  lineWidth: 1,
  globalAlpha: 1,
  lineCap: "butt",
  lineJoin: "miter",
  textAlign: "start",
  textBaseline: "alphabetic",
  shadowColor: "rgba(0, 0, 0, 0)",
  shadowBlur: 0,
  shadowOffsetX: 0,
  shadowOffsetY: 0,
});

export class RecordingContext implements Canvas2D {
  readonly calls: RecordedCall[] = [];
  measureCount = 0;
  private state: State = initial();
  private readonly stack: State[] = [];

  get fillStyle(): string { return this.state.fillStyle; }
  set fillStyle(v: string | CanvasGradient | CanvasPattern) { this.state.fillStyle = String(v); }
  get strokeStyle(): string { return this.state.strokeStyle; }
  set strokeStyle(v: string | CanvasGradient | CanvasPattern) { this.state.strokeStyle = String(v); }
  get font(): string { return this.state.font; }
  set font(v: string) { this.state.font = v; }
  get lineWidth(): number { return this.state.lineWidth; }
  set lineWidth(v: number) { this.state.lineWidth = v; }
  get globalAlpha(): number { return this.state.globalAlpha; }
  set globalAlpha(v: number) { this.state.globalAlpha = v; }
  get lineCap(): CanvasLineCap { return this.state.lineCap; }
  set lineCap(v: CanvasLineCap) { this.state.lineCap = v; }
  get lineJoin(): CanvasLineJoin { return this.state.lineJoin; }
  set lineJoin(v: CanvasLineJoin) { this.state.lineJoin = v; }
  get textAlign(): CanvasTextAlign { return this.state.textAlign; }
  set textAlign(v: CanvasTextAlign) { this.state.textAlign = v; }
  get textBaseline(): CanvasTextBaseline { return this.state.textBaseline; }
  set textBaseline(v: CanvasTextBaseline) { this.state.textBaseline = v; }
  get shadowColor(): string { return this.state.shadowColor; }
  set shadowColor(v: string) { this.state.shadowColor = v; }
  get shadowBlur(): number { return this.state.shadowBlur; }
  set shadowBlur(v: number) { this.state.shadowBlur = v; }
  get shadowOffsetX(): number { return this.state.shadowOffsetX; }
  set shadowOffsetX(v: number) { this.state.shadowOffsetX = v; }
  get shadowOffsetY(): number { return this.state.shadowOffsetY; }
  set shadowOffsetY(v: number) { this.state.shadowOffsetY = v; }

  private record(op: string, args: unknown[]): void {
    const s = this.state;
    this.calls.push({ op, args, fillStyle: s.fillStyle, strokeStyle: s.strokeStyle, font: s.font, lineWidth: s.lineWidth, globalAlpha: s.globalAlpha });
  }

  save(): void {
    this.stack.push({ ...this.state });
    this.record("save", []);
  }
  restore(): void {
    const top = this.stack.pop();
    if (top) this.state = top;
    this.record("restore", []);
  }
  /** Depth of unrestored saves: a group that failed to restore leaves this above 0. */
  get saveDepth(): number {
    return this.stack.length;
  }

  beginPath(): void { this.record("beginPath", []); }
  closePath(): void { this.record("closePath", []); }
  moveTo(...args: number[]): void { this.record("moveTo", args); }
  lineTo(...args: number[]): void { this.record("lineTo", args); }
  quadraticCurveTo(...args: number[]): void { this.record("quadraticCurveTo", args); }
  arc(...args: unknown[]): void {
    if (typeof args[2] === "number" && args[2] < 0) throw new RangeError("The radius provided is negative.");
    this.record("arc", args);
  }
  rect(...args: number[]): void { this.record("rect", args); }
  fill(...args: unknown[]): void { this.record("fill", args); }
  stroke(...args: unknown[]): void { this.record("stroke", args); }
  clip(...args: unknown[]): void { this.record("clip", args); }
  fillRect(...args: number[]): void { this.record("fillRect", args); }
  clearRect(...args: number[]): void { this.record("clearRect", args); }
  fillText(...args: unknown[]): void { this.record("fillText", args); }
  setLineDash(segments: number[]): void { this.record("setLineDash", [segments]); }
  setTransform(...args: unknown[]): void { this.record("setTransform", args); }
  scale(...args: number[]): void { this.record("scale", args); }

  measureText(text: string): TextMetrics {
    this.measureCount++;
    return { width: fakeTextWidth(text, this.state.font) } as TextMetrics;
  }

  texts(): string[] {
    return this.calls.filter((c) => c.op === "fillText").map((c) => String(c.args[0]));
  }
}

/** A canvas that hands out one recording context. */
export function recordingCanvas(width = 860, height = 600): { width: number; height: number; ctx: RecordingContext; getContext(kind: "2d"): RecordingContext } {
  const ctx = new RecordingContext();
  return { width, height, ctx, getContext: () => ctx };
}

/** Paths stay their SVG text, so tests can look at them. */
export const textPath = (d: string): Path2D => ({ d }) as unknown as Path2D;

/** A repeatable random source (a small linear congruential generator). */
export function seededRandom(seed = 1): () => number {
  let s = seed >>> 0;
  return () => {
    s = (Math.imul(s, 1664525) + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}
