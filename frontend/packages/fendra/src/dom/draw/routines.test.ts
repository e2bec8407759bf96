import { describe, expect, it } from "vitest";
import { catalogueEntry, ELEMENT_TYPES, parseSketch, type Attrs, type SketchElement } from "../../index";
import { SketchCanvas } from "../canvas/SketchCanvas";
import { RecordingContext, seededRandom, textPath, type RecordedCall } from "../testing/recordingContext";
import { DRAW_ROUTINES } from "./registry";

interface Drawn {
  ctx: RecordingContext;
  texts: string[];
  fills: RecordedCall[];
}

function draw(type: string, attrs: Attrs = {}, options: { label?: string; w?: number; h?: number; selected?: boolean } = {}): Drawn {
  const entry = catalogueEntry(type);
  const el: SketchElement = { id: "e", type, x: 10, y: 20, w: options.w ?? entry.w, h: options.h ?? entry.h, label: options.label ?? entry.label, attrs };
  const ctx = new RecordingContext();
  const c = new SketchCanvas(ctx, { random: seededRandom(7), createPath: textPath });
  DRAW_ROUTINES[type as keyof typeof DRAW_ROUTINES]({ c, el, x: el.x, y: el.y, w: el.w, h: el.h, state: { selected: options.selected ?? false, hovered: false } });
  return { ctx, texts: ctx.texts(), fills: ctx.calls.filter((call) => call.op === "fill") };
}

const element = (line: string) => parseSketch(line, { raw: true }).pages[0].elements[0] as SketchElement;
const drawLine = (line: string) => {
  const el = element(line);
  return draw(el.type, el.attrs, { label: el.label, w: el.w, h: el.h });
};

/** Numbers handed to the context must be finite; NaN or Infinity means a routine lost its way. */
function nonFinite(ctx: RecordingContext): RecordedCall[] {
  return ctx.calls.filter((call) => call.args.some((a) => typeof a === "number" && !Number.isFinite(a)));
}

const NUMBER_KEYS = [
  "active", "fontSize", "value", "min", "max", "low", "high", "progress", "total", "current", "month", "year", "selected",
  "lines", "badge", "count", "cols", "rows", "shadow", "border", "minFontSize",
];
const TEXT_KEYS = [
  "items", "tabNames", "tags", "headers", "data", "tasks", "tabs", "steps", "lang", "side", "arrow", "variant", "model", "status",
  "glyph", "color", "bg", "badgeColor", "alertColor", "chipColor", "bubbleColor", "textColor", "cursorColor", "overflow", "textAlign",
  "collapsed", "on", "closable", "expanded",
];
const withAll = (numberValue: number, textValue: string): Attrs =>
  Object.fromEntries([...NUMBER_KEYS.map((k) => [k, numberValue]), ...TEXT_KEYS.map((k) => [k, textValue])]);

const HOSTILE: [string, Attrs, { w?: number; h?: number; label?: string }][] = [
  ["negative numbers", withAll(-1e9, "-5"), {}],
  ["huge numbers", withAll(1e12, "1e12"), {}],
  // Past 2^53 adding one gives the same number, so a loop counting up to it never ends.
  ["numbers past the safe-integer range", withAll(1e17, "1e17"), {}],
  ["not-a-number values", withAll(NaN, "NaN"), {}],
  ["infinite values", withAll(Infinity, "Infinity"), {}],
  ["empty texts", withAll(0, ""), { label: "" }],
  ["very long lists", withAll(3, "x|1,".repeat(50_000)), { label: "word ".repeat(5_000) }],
  ["a zero-sized box", withAll(5, "a|b"), { w: 0, h: 0 }],
  ["a huge box", withAll(5, "a|b"), { w: 100_000, h: 100_000 }],
];

describe("every draw routine", () => {
  it.each(ELEMENT_TYPES)("%s draws its defaults", (type) => {
    const { ctx } = draw(type);
    expect(ctx.calls.length).toBeGreaterThan(0);
    expect(nonFinite(ctx)).toEqual([]);
    expect(ctx.saveDepth).toBe(0);
  });

  describe.each(HOSTILE)("on %s", (_name, attrs, options) => {
    it.each(ELEMENT_TYPES)("%s stays within its clamps", (type) => {
      const { ctx } = draw(type, attrs, options);
      expect(nonFinite(ctx)).toEqual([]);
      expect(ctx.saveDepth).toBe(0);
      // Bounded work: no attribute can make a routine draw without end.
      expect(ctx.calls.length).toBeLessThan(25_000);
      expect(ctx.measureCount).toBeLessThan(5_000);
    });
  });
});

describe("what the telling types draw", () => {
  it("a table without attributes has 3 columns, 4 rows and the sample cells", () => {
    const { texts } = draw("table");
    expect(texts.slice(0, 3)).toEqual(["Col 1", "Col 2", "Col 3"]);
    expect(texts.slice(3)).toEqual(["● Item", "Value", "···", "● Item", "···", "···", "···", "···", "···"]);
  });

  it("a table takes its columns from the widest data row and a row per data row plus the header", () => {
    const { texts } = drawLine('element table 0 0 300 90 "" data="a|b;c|d|e" headers=H1');
    // The missing third cell of the first row stays empty.
    expect(texts).toEqual(["H1", "Col 2", "Col 3", "a", "b", "c", "d", "e"]);
  });

  it.each([
    [20, 10, "‹ 1 … 9 10 11 … 20 ›"],
    [5, 2, "‹ 1 2 3 4 5 ›"],
    [10, 1, "‹ 1 2 … 10 ›"],
    [2 ** 52, 2 ** 52, "‹ 1 … 4503599627370495 4503599627370496 ›"],
    // Past the safe-integer range a number counts as absent: the defaults, total 10 and page 2.
    [1e17, 1e17, "‹ 1 2 3 … 10 ›"],
  ])("pagination with total %i and current %i shows %s", (total, current, shown) => {
    expect(draw("pagination", { total, current }).texts.join(" ")).toBe(shown);
  });

  it("a calendar for February 2026 starts in the Sunday column and shows 28 days", () => {
    const { ctx, texts } = draw("calendar", { month: 2, year: 2026 }, { w: 280 });
    expect(texts[0]).toBe("February 2026");
    const days = ctx.calls.filter((c) => c.op === "fillText" && /^\d+$/.test(String(c.args[0])));
    expect(days.map((c) => c.args[0])).toEqual(Array.from({ length: 28 }, (_, i) => String(i + 1)));
    const sunday = ctx.calls.find((c) => c.op === "fillText" && c.args[0] === "S")!;
    expect(days[0].args[1]).toBe(sunday.args[1]);
  });

  it("a rating of 3.7 fills three stars", () => {
    const { fills } = draw("rating", { value: 3.7 });
    expect(fills.map((f) => f.fillStyle)).toEqual(["#f59e0b", "#f59e0b", "#f59e0b", "#fff", "#fff"]);
  });

  it("an otp-input ignores a value written as digits (a number) and marks a box per label character", () => {
    const parsed = element('element otp-input 0 0 220 40 "4821" value=123456 count=6');
    expect(parsed.attrs.value).toBe(123456);
    const { texts } = draw("otp-input", parsed.attrs, { label: parsed.label });
    expect(texts).toEqual(["4", "8", "2", "1"]);
  });

  it("an attribute of the wrong kind counts as absent: progress written \"50%\" draws 60 %", () => {
    expect(drawLine('element progress 0 0 200 18 "" progress="50%"').texts).toEqual(["60%"]);
  });

  it.each([
    ["closable=yes", true],
    ["closable=", true],
    ["closable=0", false],
  ])("a chip with %s shows a close mark: %s", (attr, shown) => {
    expect(drawLine(`element chip 0 0 90 26 "Chip" ${attr}`).texts.includes("x")).toBe(shown);
  });

  it("a tooltip with an unknown arrow side points up", () => {
    const { ctx } = draw("tooltip", { arrow: "up" });
    const triangle = String((ctx.calls.find((c) => c.op === "fill")!.args[0] as { d: string }).d);
    // The apex lies above the box's top edge (y 20).
    expect(triangle).toMatch(/L\d+(\.\d+)? 14 Z$/);
  });

  it("clamps what the table of types clamps", () => {
    expect(draw("rating", { max: 50 }).fills).toHaveLength(10);
    expect(draw("heatmap", { cols: 500, rows: 500 }).fills).toHaveLength(50 * 20 + 1);
    expect(draw("skeleton", { lines: 99 }, { h: 1000 }).fills).toHaveLength(12 + 0);
    expect(draw("carousel", { total: 99 }).ctx.calls.filter((c) => c.op === "arc").length).toBe(2 + 12);
  });

  it("a sidebar's active row may be none, and a segmented control's never points past the end", () => {
    expect(draw("sidebar", { active: -1 }).texts.every((t) => t !== "")).toBe(true);
    const seg = draw("segmented-control", { active: 99 });
    const bold = seg.ctx.calls.filter((c) => c.op === "fillText" && c.font.startsWith("bold"));
    expect(bold.map((c) => c.args[0])).toEqual(["Month"]);
  });
});
