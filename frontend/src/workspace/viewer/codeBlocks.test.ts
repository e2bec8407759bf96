import { describe, expect, it } from "vitest";
import { sketchBlockTexts, pageSketchImports, specialBlockKind } from "./codeBlocks";

describe("code blocks", () => {
  it.each([
    ["language-mermaid", { kind: "mermaid" }],
    ["language-bpmn", { kind: "bpmn" }],
    ["hljs language-fendra", { kind: "sketch", page: undefined }],
    ["language-fendra:checkout", { kind: "sketch", page: "checkout" }],
    ["language-js", null],
    ["language-mermaidx", null],
    ["", null],
    [undefined, null],
  ])("%s is %j", (className, expected) => {
    expect(specialBlockKind(className)).toEqual(expected);
  });

  it("gives each sketch block the others as imports, never itself or a copy of itself", () => {
    const body = "```fendra\nbox a\n```\n\ntext\n\n```fendra:two\nbox b\n```\n\n```fendra\nbox a\n```\n\n```js\nno\n```\n";
    const blocks = sketchBlockTexts(body);
    expect(blocks).toEqual(["box a", "box b", "box a"]);
    expect(pageSketchImports("", blocks)).toEqual(["```fendra\nbox a\n```", "```fendra\nbox b\n```"]);
    expect(pageSketchImports("```fendra\nlib\n```", ["box b"])).toEqual(["```fendra\nlib\n```", "```fendra\nbox b\n```"]);
    expect(pageSketchImports("", [])).toEqual([]);
  });
});
