import { describe, expect, it } from "vitest";
import { FendraParseError, parseSketch } from "../index";

const first = (text: string) => parseSketch(text).pages[0].elements[0];

describe("statements", () => {
  it.each([
    [
      "element with note and attributes",
      'element button 10 20 120 36 "Save" "why" foo=12 bar= baz="a b" "ignored"',
      { id: "p0e1", type: "button", x: 10, y: 20, w: 120, h: 36, label: "Save", note: "why", attrs: { foo: 12, bar: "", baz: "a b" } },
    ],
    ["element auto size", 'element box 0 0 auto auto ""', { w: 0, h: 0 }],
    ["element shorthand name", 'element box#hero 0 0 1 1 ""', { id: "hero" }],
    ["element id attribute", 'element box 0 0 1 1 "" id=hero', { id: "hero", attrs: {} }],
    ["numeric id stays an attribute", 'element box 0 0 1 1 "" id=5', { id: "p0e1", attrs: { id: 5 } }],
    [
      "element container and flex attributes",
      'element card 0 0 1 1 "" direction=row gap=4 padding=2 justify=between align=stretch wrap=wrap grow=1 shrink=0 basis=auto align-self=end min-w=1 min-h=2 max-w=3 max-h=4',
      { direction: "row", gap: 4, padding: 2, justify: "between", align: "stretch", wrap: "wrap", grow: 1, shrink: 0, basis: "auto", alignSelf: "end", minW: 1, minH: 2, maxW: 3, maxH: 4, attrs: {} },
    ],
    ["number forms", 'element box 0x10 1e1 0b11 0o7 "" a=" 12 " b=1_0 c=Infinity d=-0', { x: 16, y: 10, w: 3, h: 7, attrs: { a: 12, b: "1_0", c: "Infinity", d: 0 } }],
    ["element children block", 'element card 0 0 9 9 "" :\n  element box 1 1 1 1 "in"\nend', { children: [{ id: "p0e2", label: "in" }] }],
    ["text", 'text 5 6 "Hello" w=300 foo=bar', { id: "p0e1", type: "label", x: 5, y: 6, w: 300, h: 24, label: "Hello", attrs: { foo: "bar" } }],
    ["text keeps align as an attribute", 'text 0 0 "x" align=center', { w: 200, h: 24, attrs: { align: "center" } }],
    [
      "row defaults",
      "row 1 2 auto 40\nend",
      { kind: "flex-container", id: "p0f1", direction: "row", x: 1, y: 2, w: "auto", h: 40, gap: 0, padding: 0, justify: "start", align: "middle", wrap: "nowrap", children: [] },
    ],
    ["col defaults and shorthand", "col#side 0 0 10 10 gap=3 :\nend", { id: "side", direction: "col", align: "start", gap: 3 }],
    ["quotes inside a bare token join", 'element box 0 0 1 1 "" title="Two words"x', { attrs: { title: "Two wordsx" } }],
    ["escapes", 'element box 0 0 1 1 "a\\"b\\\\c\\nd\\te\\qf"', { label: 'a"b\\c\nd\te\\qf' }],
    ["unclosed string runs to the end", 'element box 0 0 1 1 "open end', { label: "open end" }],
  ])("%s", (_name, text, expected) => {
    expect(first(text)).toMatchObject(expected);
  });

  it("counts element, text, arrow, row and col statements per page for generated ids", () => {
    const doc = parseSketch(
      '```fendra\nelement box 0 0 1 1 ""\n```\n```fendra\nelement box 0 0 1 1 ""\narrow a b "go"\nrow 0 0 1 1\n  text 0 0 "t"\nend\n```',
    );
    expect(doc.pages[1].elements.map((e) => ("id" in e ? e.id : ""))).toEqual(["p1e1", "p1f3"]);
    expect(doc.pages[1].arrows).toEqual([{ kind: "arrow", id: "p1a2", from: "a", to: "b", label: "go" }]);
  });

  it("keeps an attribute named __proto__ as an attribute", () => {
    const el = first('element box 0 0 1 1 "" __proto__=5') as { attrs: Record<string, unknown> };
    expect(Object.keys(el.attrs)).toEqual(["__proto__"]);
    expect(Object.getPrototypeOf(el.attrs)).toBe(Object.prototype);
  });

  it("puts an arrow inside a block onto its page's arrow list", () => {
    const doc = parseSketch("row 0 0 1 1\n  arrow a b\nend");
    expect(doc.pages[0].arrows).toHaveLength(1);
  });
});

function parseError(text: string, raw = true): FendraParseError {
  try {
    parseSketch(text, { raw });
  } catch (e) {
    if (e instanceof FendraParseError) return e;
    throw e;
  }
  throw new Error("parsed without error");
}

describe("parse errors", () => {
  it.each([
    ['"element" box', 'Expected statement keyword, got "element"'],
    ["widget 1 2", 'Unknown statement keyword "widget"'],
    ['element box 1 2 3 "x"', `'element' requires: TYPE X Y W H "label" (got 5 args)`],
    ['element widget 0 0 1 1 "x"', 'Unknown element type "widget"'],
    ['element box#9a 0 0 1 1 "x"', 'Named id "9a" must match [A-Za-z][A-Za-z0-9_-]*'],
    ["row#a.b 0 0 1 1\nend", 'Named id "a.b" must match [A-Za-z][A-Za-z0-9_-]*'],
    ['element box 0 0 1 1 "" id="has blank"', 'Named id "has blank" must match [A-Za-z][A-Za-z0-9_-]*'],
    ['element box 0 0 1 1 "" id=', 'Named id "" must match [A-Za-z][A-Za-z0-9_-]*'],
    ["element box 0 0 1 1 label", "'element' label must be a quoted string"],
    ['element box#a 0 0 1 1 "" id=b', 'Conflicting ids: shorthand "a" vs id="b"'],
    ['element box -1 0 1 1 ""', `'x' must be a non-negative integer, got "-1"`],
    ['element box 0 0 12.5 1 ""', `'w' must be a non-negative integer, got "12.5"`],
    ['element box 0 0 1 Infinity ""', `'h' must be a non-negative integer, got "Infinity"`],
    ['element box 0 1_0 1 1 ""', `'y' must be a non-negative integer, got "1_0"`],
    ['text 0 0 "t" w=1.5', `'w' must be a non-negative integer, got "1.5"`],
    ['text 0 0', `'text' requires: X Y "text"`],
    ["text 0 0 bare", "'text' content must be a quoted string"],
    ['text 0 0 "t" :', "'text' does not accept a children block"],
    ["arrow a", "'arrow' requires: FROM_ID TO_ID"],
    ['arrow "a" b', "arrow IDs must be unquoted identifiers"],
    ["arrow a b :", "'arrow' does not accept a children block"],
    ["row 0 0 1", "'row' requires: X Y W H [gap=N align=... justify=... padding=N wrap=... ...]"],
    ["col 0 0 1 1 direction=row foo=1\nend", `Unknown 'col' attribute(s): "direction", "foo"`],
    ['element box 0 0 1 1 "" =1', 'Expected key=value attribute, got "=1"'],
    ['element box 0 0 1 1 "" loose', 'Expected key=value attribute, got "loose"'],
    ['element box 0 0 1 1 "" grow=-1', `'grow' must be a non-negative number, got "-1"`],
    ['element box 0 0 1 1 "" max-h=wide', `'max-h' must be a non-negative number, got "wide"`],
    ['element box 0 0 1 1 "" basis=big', `'basis' must be a non-negative number or "auto", got "big"`],
    ['element box 0 0 1 1 "" align-self=top', `'align-self' must be one of "auto", "start", "middle", "end", "stretch"; got "top"`],
    ['element card 0 0 1 1 "" align=center', `'card' attribute 'align' must be one of "start", "middle", "end", "stretch"; got "center"`],
    ["row 0 0 1 1 justify=left\nend", `'row' attribute 'justify' must be one of "start", "middle", "end", "between", "around", "evenly"; got "left"`],
    ['element box 0 0 1 1 "" wrap=yes', `'box' attribute 'wrap' must be one of "nowrap", "wrap", "wrap-reverse"; got "yes"`],
    ['element box 0 0 1 1 "" direction=up', `'box' attribute 'direction' must be one of "row", "col"; got "up"`],
    ["row 0 0 1 1 gap=1e999\nend", `'row' attribute 'gap' must be a non-negative number, got "1e999"`],
    ['element box 0 0 1 1 "" padding=" "', `'box' attribute 'padding' must be a non-negative number, got " "`],
    ["slot a b", "'slot' takes at most one argument (the slot name)"],
    ['slot "a"', "Slot name must be an unquoted identifier"],
    ["slot 1a", 'Slot name "1a" must match [A-Za-z][A-Za-z0-9_-]*'],
    ["slot", "'slot' is only valid inside a component body or inside a composite call's children block"],
    ["end", "'end' with no matching 'row', 'col', 'component', composite call, or 'slot' block"],
    ["row 0 0 1 1\n\nrow 0 0 1 1\nend", "Unclosed 'row' (started on line 1); expected 'end'"],
    ['element card 0 0 1 1 "" :', "Unclosed 'element card' block (started on line 1); expected 'end'"],
  ])("%s", (text, message) => {
    expect(parseError(text).message).toBe(message);
  });

  it("carries the line within its block, that line's text and the line in the whole text", () => {
    const e = parseError('intro\n\n```fendra\n# note\n   element box 0 0 1 1 nope\n```', false);
    expect(e).toMatchObject({ name: "FendraParseError", line: 2, source: "element box 0 0 1 1 nope", absoluteLine: 5 });
  });

  it("reads the components a raw text defines itself, and nothing else as one", () => {
    // A sketch block's body carries the components made in it; it is read raw.
    const doc = parseSketch('component tile\n  element box 0 0 10 10 ""\nend\nelement tile#t 5 5 auto auto ""', { raw: true });
    expect(doc.components.map((c) => c.name)).toEqual(["tile"]);
    expect(doc.pages[0].elements).toMatchObject([{ kind: "component-instance", id: "t", expanded: [{ x: 5, y: 5 }] }]);
    expect(parseError('element tile 0 0 1 1 ""', true).message).toBe('Unknown element type "tile"');
    expect(parseError('```fendra\nelement box 0 0 1 1 ""\n```', true).message).toBe('Unknown statement keyword "```fendra"');
  });
});
