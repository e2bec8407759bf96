import { beforeAll, describe, expect, it } from "vitest";
import { parseSketch, type SketchDoc } from "../../index";
import { applyFlexLayout, initYoga } from "../../layout/index";
import { recordingCanvas, seededRandom, textPath, type RecordedCall } from "../testing/recordingContext";
import { setCanvasTheme } from "../canvas/canvasTheme";
import { darkPaint } from "../canvas/darkPaint";
import { SketchRenderer, type RenderOptions } from "./SketchRenderer";

beforeAll(() => initYoga());

function render(doc: SketchDoc, options: RenderOptions = {}, size: [number, number] = [200, 100]) {
  const canvas = recordingCanvas(...size);
  const renderer = new SketchRenderer(canvas, { random: seededRandom(3), createPath: textPath });
  const result = renderer.render(doc, options);
  return { canvas, calls: canvas.ctx.calls, texts: canvas.ctx.texts(), result };
}

const doc = (text: string) => applyFlexLayout(parseSketch(text));
const ops = (calls: RecordedCall[], op: string) => calls.filter((c) => c.op === op);

describe("rendering a page", () => {
  it.each([
    ["left", "start", (t: string) => t.startsWith("word0 word1")],
    ["center", "middle", (t: string) => !t.startsWith("word0 ") && !t.endsWith("word49999")],
    ["right", "end", (t: string) => t.endsWith("word49999")],
  ])("draws a line far wider than the canvas only as far as the canvas shows it, keeping its %s part", (textAlign, _part, kept) => {
    const words = Array.from({ length: 50_000 }, (_, i) => `word${i}`).join(" ");
    const { texts } = render(doc(`element label 0 0 99999999 40 "${words}" textAlign=${textAlign}`), {}, [300, 60]);
    expect(texts).toHaveLength(1);
    // At 15 px a glyph takes at least 3.75 px: the 300 px canvas shows at most 81 of them.
    expect(texts[0].length).toBeLessThanOrEqual(81);
    expect(kept(texts[0])).toBe(true);
  });

  it("draws the dotted paper grid from (20, 20), none on the left and top edges", () => {
    const { calls } = render(doc(""));
    const dots = ops(calls, "fillRect").slice(1);
    expect(calls.find((c) => c.op === "fillRect")!.args).toEqual([0, 0, 200, 100]);
    expect(dots[0].args).toEqual([20, 20, 1.5, 1.5]);
    expect(dots.every((d) => (d.args[0] as number) >= 20 && (d.args[1] as number) >= 20)).toBe(true);
    expect(dots).toHaveLength(9 * 4);
    expect(render(doc(""), { grid: false }).calls.filter((c) => c.op === "fillRect")).toEqual([]);
  });

  it("chooses the page by index when given a number and by id or name when given a text", () => {
    const pages = doc('--- 0\nelement label 0 0 100 20 "first"\n--- Two\nelement label 0 0 100 20 "second"\n--- 1\nelement label 0 0 100 20 "third"');
    expect(render(pages, { page: 1 }).texts).toEqual(["second"]);
    expect(render(pages, { page: "1" }).texts).toEqual(["third"]);
    expect(render(pages, { page: "p1" }).texts).toEqual(["second"]);
    expect(render(pages, { page: "nowhere" }).texts).toEqual(["first"]);
    expect(render(pages, { page: 9 }).texts).toEqual(["first"]);
  });

  it("draws arrows first, skips one whose end is missing, and labels the curve", () => {
    const { texts, calls } = render(doc('element box#a 0 0 40 20 ""\nelement box#b 0 80 40 20 ""\narrow a b "goes"\narrow a nowhere "lost"'));
    expect(texts).toEqual(["goes"]);
    const firstStroke = calls.findIndex((c) => c.op === "stroke");
    expect(String((calls[firstStroke].args[0] as { d: string }).d)).toMatch(/^M.* Q/);
  });

  it("draws the same picture twice from the same random source, and a different wobble from another", () => {
    const d = doc('element card 10 10 100 60 "Card"');
    const first = render(d).calls;
    expect(render(d).calls).toEqual(first);
    const c2 = recordingCanvas(200, 100);
    new SketchRenderer(c2, { random: seededRandom(99), createPath: textPath }).render(d);
    expect(c2.ctx.calls).not.toEqual(first);
  });

  it("adds a shadow, a border, a note and handles around an element as asked", () => {
    const { calls, texts } = render(doc('element box#x 20 40 60 30 "" "remember this" shadow=4 border=red'), { selectedIds: new Set(["x"]) });
    const shadowed = calls.find((c) => c.op === "save");
    expect(shadowed).toBeDefined();
    expect(texts).toEqual(["remember this"]);
    const strokes = ops(calls, "stroke").map((c) => c.strokeStyle);
    expect(strokes).toContain("red");
    expect(strokes).toContain("#ca8a04");
    const handles = calls.filter((c) => c.op === "rect" && c.args[2] === 10 && c.args[3] === 10);
    expect(handles).toHaveLength(8);
  });

  it("outlines a selected top-level row with handles", () => {
    const { calls } = render(doc('row#r 10 10 auto auto\n  element box 0 0 30 30 ""\nend'), { selectedIds: new Set(["r"]) });
    expect(calls.filter((c) => c.op === "rect" && c.args[0] === 9 && c.args[2] === 32)).toHaveLength(1);
    expect(calls.filter((c) => c.op === "rect" && c.args[2] === 10 && c.args[3] === 10)).toHaveLength(8);
  });

  it("sizes the canvas for the pixel ratio and scales the drawing by ratio and zoom", () => {
    const { canvas, calls } = render(doc('element box 0 0 10 10 ""'), { width: 300, height: 150, pixelRatio: 2, zoom: 0.5 });
    expect([canvas.width, canvas.height]).toEqual([600, 300]);
    expect(ops(calls, "scale").map((c) => c.args)).toEqual([
      [2, 2],
      [0.5, 0.5],
    ]);
  });

  it("answers the drawn elements and every item with page boxes for hit-testing", () => {
    const { result } = render(doc('row#r 10 10 auto auto gap=5\n  element box#a 0 0 30 30 ""\n  element box#b 0 0 30 30 ""\nend'));
    expect(result.elements.map((p) => [p.element.id, p.box.x])).toEqual([
      ["a", 10],
      ["b", 45],
    ]);
    expect(result.items.map((p) => [p.item.id, p.depth, p.parentId])).toEqual([
      ["r", 0, undefined],
      ["a", 1, "r"],
      ["b", 1, "r"],
    ]);
  });

  it("restores the context state when a group's drawing fails", () => {
    const canvas = recordingCanvas(10, 10);
    const renderer = new SketchRenderer(canvas, { createPath: () => { throw new Error("bad path"); } });
    expect(() => renderer.render(doc('element rating 0 0 100 20 "" shadow=3'))).toThrow("bad path");
    expect(canvas.ctx.saveDepth).toBe(0);
  });
});

describe("the canvas theme", () => {
  const paints = (calls: RecordedCall[]) => calls.filter((c) => c.op === "fill" || c.op === "fillRect" || c.op === "fillText").map((c) => c.fillStyle);
  const sketch = 'element box#x 20 20 60 30 "Label" shadow=4';

  it("draws a dark page's sketch in the same shapes with every colour turned over, the paper near black", () => {
    const light = render(doc(sketch), { theme: "light" });
    const dark = render(doc(sketch), { theme: "dark" });
    expect(dark.calls.map((c) => c.op)).toEqual(light.calls.map((c) => c.op));
    const painted = (call: RecordedCall) => [call.fillStyle, call.strokeStyle];
    const drawing = (calls: RecordedCall[]) => calls.filter((c) => ["fill", "stroke", "fillRect", "fillText"].includes(c.op));
    expect(drawing(dark.calls).map(painted)).toEqual(drawing(light.calls).map((c) => painted(c).map((p) => (p === "#000000" ? p : darkPaint(p)))));
    expect(paints(dark.calls)[0]).toBe("#070705");
  });

  it("takes the theme the host set when a render names none", () => {
    setCanvasTheme("dark");
    try {
      expect(paints(render(doc(sketch)).calls)[0]).toBe("#070705");
    } finally {
      setCanvasTheme("light");
    }
    expect(paints(render(doc(sketch)).calls)[0]).toBe("#fafaf8");
  });
});
