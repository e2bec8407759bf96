import { describe, expect, it } from "vitest";
import { parseSketch, shouldParseRaw, type SketchElement } from "../index";

const pages = (text: string) => parseSketch(text).pages.map((p) => [p.id, p.name, p.elements.length]);
const labels = (text: string) =>
  parseSketch(text).pages.flatMap((p) => p.elements.map((e) => (e as SketchElement).label));

describe("sources and pages", () => {
  it.each([
    ["empty text", ""],
    ["comments only", "# one\n  # two"],
    ["prose", "Some words\nelement box 0 0 1 1 \"\""],
  ])("gives one empty page for %s", (_name, text) => {
    expect(parseSketch(text)).toEqual({ pages: [{ id: "p0", name: "Page 1", elements: [], arrows: [] }], components: [] });
  });

  it("names fenced pages and numbers the unnamed ones, skipping blank fences", () => {
    const text = [
      "# Title",
      "```fendra:Login",
      'element box 0 0 1 1 ""',
      "```",
      "```js",
      "```fendra:Hidden",
      "```",
      "```fendra",
      "",
      "```",
      "```fendra:",
      'element box 0 0 1 1 ""',
      "```",
    ].join("\n");
    expect(pages(text)).toEqual([
      ["p0", "Login", 1],
      ["p1", "Page 2", 1],
    ]);
  });

  it("ends a fence only at a line that is exactly the closing fence", () => {
    expect(labels('```fendra\nelement label 0 0 1 1 "run ```npm test``` first"\n```')).toEqual(["run ```npm test``` first"]);
  });

  it("does not take inline code or a longer fence showing sketch source for a fence", () => {
    const text = [
      "```run``` starts the server",
      "````markdown",
      "```fendra:Shown",
      'element box 0 0 1 1 "example"',
      "```",
      "````",
      "```fendra:Real",
      'element box 0 0 1 1 "real"',
      "```",
    ].join("\n");
    expect(pages(text)).toEqual([["p0", "Real", 1]]);
  });

  it("cuts the plain format at --- lines", () => {
    const text = 'element box 0 0 1 1 "a"\n--- Settings\nelement box 0 0 1 1 "b"\n---\nelement box 0 0 1 1 "c"';
    expect(pages(text)).toEqual([
      ["p0", "Page 1", 1],
      ["p1", "Settings", 1],
      ["p2", "Page 3", 1],
    ]);
  });

  it("drops front matter that holds no statement", () => {
    expect(labels('---\ntitle: Home\nfendra:\n  import: a.md\n---\n```fendra\nelement box 0 0 1 1 "x"\n```')).toEqual(["x"]);
  });

  it("reads a plain text that starts with --- as pages when that block holds statements", () => {
    expect(labels('---\nelement box 0 0 1 1 "a"\n---\nelement box 0 0 1 1 "b"')).toEqual(["a", "b"]);
  });

  it("reads CRLF text", () => {
    expect(pages('```fendra:A\r\nelement box 0 0 1 1 "a"\r\n```\r\n')).toEqual([["p0", "A", 1]]);
  });

  it.each([
    ['element box 0 0 1 1 ""', undefined, true],
    ['  --- x\nelement box 0 0 1 1 ""', undefined, false],
    ['element box 0 0 1 1 ""\n--- x', undefined, false],
    ['element box 0 0 1 1 "```"', undefined, false],
    ['element box 0 0 1 1 ""', "component A\nend", false],
    ['element box 0 0 1 1 ""', [], true],
    ['element box 0 0 1 1 ""\n  --- indented', undefined, true],
  ])("raw rule for %j with imports %j is %s", (text, imports, raw) => {
    expect(shouldParseRaw(text, imports)).toBe(raw);
  });
});
