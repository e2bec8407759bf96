import { describe, expect, it } from "vitest";
import type { Attrs, SketchElement } from "../../index";
import { SketchCanvas } from "../canvas/SketchCanvas";
import { fakeTextWidth, fontPixels, RecordingContext, textPath } from "../testing/recordingContext";
import { fitText, type FitSettings } from "./fitText";
import { truncateWithEllipsis } from "./measure";
import { wrapLines } from "./wrap";

const el = (attrs: Attrs = {}): SketchElement => ({ id: "t", type: "label", x: 0, y: 0, w: 100, h: 40, label: "", attrs });

function fitted(text: string, settings: Partial<FitSettings>, attrs: Attrs = {}, box = { x: 0, y: 0, w: 100, h: 40 }) {
  const ctx = new RecordingContext();
  const c = new SketchCanvas(ctx, { random: () => 0.5, createPath: textPath });
  fitText(c, el(attrs), box, text, { policy: "ellipsis", size: 10, ...settings });
  const drawn = ctx.calls.filter((call) => call.op === "fillText");
  return { ctx, drawn, texts: drawn.map((d) => String(d.args[0])) };
}

// At size 10 every character is 5.5 px wide in the fake, so 100 px hold 18 characters.
describe("text fitting", () => {
  it("draws a text that fits whole and cuts a longer one to the longest prefix that fits with …", () => {
    expect(fitted("short", {}).texts).toEqual(["short"]);
    const { texts } = fitted("abcdefghijklmnopqrstuvwxyz", {});
    expect(texts).toEqual(["abcdefghijklmnopq…"]);
    expect(fakeTextWidth(texts[0], "10px x")).toBeLessThanOrEqual(100);
  });

  it("drops the blanks before the … and draws nothing when even … does not fit", () => {
    expect(fitted("abcdefghijklmnop   qrstuvwxyz", {}).texts).toEqual(["abcdefghijklmnop…"]);
    expect(fitted("anything", {}, {}, { x: 0, y: 0, w: 3, h: 10 }).texts).toEqual([]);
  });

  it("cuts a 5,000-character label by bisection, with a few dozen measurements", () => {
    const ctx = new RecordingContext();
    const measure = (t: string) => ctx.measureText(t).width;
    ctx.font = "10px x";
    const cut = truncateWithEllipsis(measure, "x".repeat(5_000), 100);
    expect(cut).toBe(`${"x".repeat(17)}…`);
    expect(ctx.measureCount).toBeLessThan(20);
  });

  it("shrinks the size by bisection until the text fits, but not below the minimum", () => {
    const shrunk = fitted("abcdefghijklmnopqrstuvwxyz", { policy: "shrink", size: 20 });
    // 26 characters in 100 px need a size of at most 6.99; the minimum is 9 unless set.
    expect(fontPixels(shrunk.drawn[0].font)).toBe(9);
    const lower = fitted("abcdefghijklmnopqrstuvwxyz", { policy: "shrink", size: 20 }, { minFontSize: "6" });
    expect(fontPixels(lower.drawn[0].font)).toBe(6);
    const roomy = fitted("abcdefghijkl", { policy: "shrink", size: 20 });
    // 12 characters fit up to 15.15 px; the bisection settles within a pixel below that.
    expect(fontPixels(roomy.drawn[0].font)).toBeGreaterThanOrEqual(14);
    expect(fontPixels(roomy.drawn[0].font)).toBeLessThanOrEqual(15);
  });

  it("clips a single line inside a clip of the inner box", () => {
    const { ctx, texts } = fitted("abcdefghijklmnopqrstuvwxyz", { policy: "clip", inset: 5 });
    expect(texts).toEqual(["abcdefghijklmnopqrstuvwxyz"]);
    const ops = ctx.calls.map((c) => c.op);
    expect(ops.slice(0, 4)).toEqual(["save", "beginPath", "rect", "clip"]);
    expect(ctx.calls[2].args).toEqual([5, 5, 90, 30]);
    expect(ctx.saveDepth).toBe(0);
  });

  it("wraps word by word within the lines that fit, ending the last one with …", () => {
    const { texts, drawn } = fitted("one two three four five six seven eight nine ten eleven twelve", { policy: "wrap", lineHeight: 12 });
    // 40 px hold 3 lines of 12.
    expect(texts).toEqual(["one two three four", "five six seven", "eight nine ten…"]);
    expect(drawn.map((d) => d.args[2])).toEqual([6, 18, 30]);
  });

  it("lets the element's overflow and textAlign replace what the type asks for", () => {
    const { texts, drawn } = fitted("one two three four five six", { policy: "ellipsis", lineHeight: 20 }, { overflow: "wrap", textAlign: "right" });
    expect(texts).toEqual(["one two three four", "five six"]);
    expect(drawn[0].args[1]).toBe(100);
    const centred = fitted("hi", { align: "left" }, { textAlign: "middle" });
    expect(centred.drawn[0].args[1]).toBe(50);
  });
});

describe("wrapping", () => {
  const measure = (t: string) => t.length;
  it.each([
    ["a single word wider than the width stays on its own line", "tiny enormousword end", 6, 5, ["tiny", "enormousword", "end"]],
    ["line feeds start new lines and an empty part an empty line", "a\n\nb", 10, 5, ["a", "", "b"]],
    ["runs of white space join as one blank", "a   b\tc", 10, 5, ["a b c"]],
    ["the line limit shortens the last line until it and … fit", "aaaa bbbb cccc", 9, 1, ["aaaa bbb…"]],
  ])("%s", (_name, text, width, lines, expected) => {
    expect(wrapLines(measure, text, width, lines)).toEqual(expected);
  });

  it("measures each word once, so a long text costs no more than its length", () => {
    const words = Array.from({ length: 50_000 }, (_, i) => `word${i}`);
    let calls = 0;
    let measured = 0;
    const counting = (t: string) => {
      calls++;
      measured += t.length;
      return t.length;
    };
    const lines = wrapLines(counting, words.join(" "), 99_999_999, 2);
    expect(lines).toEqual([words.join(" ")]);
    // Each word, and the blank between words, once.
    expect(calls).toBeLessThanOrEqual(words.length + 1);
    expect(measured).toBeLessThanOrEqual(words.join(" ").length);
  });
});
