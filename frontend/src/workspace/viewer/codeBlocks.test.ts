import type { Element } from "hast";
import { describe, expect, it } from "vitest";
import { codeSource, sketchBlockTexts, pageSketchImports, specialBlockKind, unwrappedCodeChild } from "./codeBlocks";

const code = (className: string[], text = "x\n"): Element => ({
  type: "element",
  tagName: "code",
  properties: { className },
  children: [{ type: "text", value: text }],
});
const pre = (...children: Element["children"]): Element => ({ type: "element", tagName: "pre", properties: {}, children });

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

  it("unwraps a pre only around a single diagram or sketch code element", () => {
    const diagram = code(["language-mermaid"]);
    expect(unwrappedCodeChild(pre(diagram))).toBe(diagram);
    expect(unwrappedCodeChild(pre(code(["language-fendra:a"])))).not.toBeNull();
    expect(unwrappedCodeChild(pre(code(["language-ts"])))).toBeNull();
    expect(unwrappedCodeChild(pre(diagram, { type: "text", value: "\n" }))).toBeNull();
    expect(unwrappedCodeChild(pre())).toBeNull();
  });

  it("joins nested text and drops one trailing line feed", () => {
    const nested: Element = {
      ...code([]),
      children: [
        { type: "text", value: "graph TD\n" },
        { type: "element", tagName: "span", properties: {}, children: [{ type: "text", value: "A-->B" }] },
        { type: "text", value: "\n\n" },
      ],
    };
    expect(codeSource(nested)).toBe("graph TD\nA-->B\n");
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
