import { describe, expect, it } from "vitest";
import { applyLintFixes, lintSketch, parseSketch } from "../index";

const only = (text: string, options = {}) => lintSketch(text, { skipParseCheck: true, ...options }).issues;

describe("lint rules", () => {
  it.each([
    [
      'element box 0 0 "x"',
      "wrong-arity",
      'element line has only 4 positional slots — Fendra needs 6 (TYPE X Y W H "Label"). Add the missing positional args before any `key=value` attrs.',
      [17, 20],
    ],
    ["element box", "wrong-arity", 'element line has only 1 positional slot — Fendra needs 6 (TYPE X Y W H "Label"). Add the missing positional args before any `key=value` attrs.', [9, 12]],
    [
      'element box 0 0 10 "x"',
      "missing-coord",
      'element line has 5 slots ending in a quoted label, but Fendra requires 6 (TYPE X Y W H "Label"). One of X/Y/W/H is missing — count the numbers between TYPE and the label and add the dropped coord.',
      [20, 23],
    ],
    [
      "  element box 0 0 10 10 fill=red",
      "missing-label",
      'element line is missing the required label slot — every element needs `element TYPE X Y W H "Label"` before any attrs. Use `""` for chrome elements that show no text.',
      [24, 24],
    ],
    [
      'element Button#go 0 0 1 1 ""',
      "invented-type",
      '"Button" is not a real Fendra element type — use `button` instead. (See references/elements.md for the full catalog of 83 types.)',
      [9, 15],
    ],
    [
      'element buton 0 0 1 1 ""',
      "unknown-type",
      '"buton" is not a built-in element type. Did you mean `button`? If this is a composite component you defined in this doc, ignore — otherwise check references/elements.md.',
      [9, 14],
    ],
    [
      'element xyzzy 0 0 1 1 ""',
      "unknown-type",
      '"xyzzy" is not a built-in element type. If this is a composite component you defined in this doc, ignore — otherwise check references/elements.md.',
      [9, 14],
    ],
    [
      'element label 0 0 1 1 "" align=center',
      "align-vs-textAlign",
      "`align=center` on an `element` line means flex cross-axis alignment (values: start|middle|end|stretch). For horizontal text alignment, use `textAlign=center` instead — that's the attribute the renderer consults.",
      [26, 38],
    ],
    ["row 0 0 auto auto", "unclosed-block", "`row` block opened on line 1 is never closed. Add an `end` line.", [1, 4]],
    ['element card 0 0 1 1 "" :', "unclosed-block", "`element-block` block opened on line 1 is never closed. Add an `end` line.", [1, 8]],
    [
      'element box 0 0 1 1 "open',
      "unterminated-string",
      'string literal opened with `"` but never closed before end of line. The parser silently accepts this and reads to the end of the line, but it almost always means a typo — close the string with `"`.',
      [21, 26],
    ],
  ])("%s → %s", (text, rule, message, [column, endColumn]) => {
    const found = only(text).filter((i) => i.rule === rule);
    expect(found).toHaveLength(1);
    expect(found[0]).toMatchObject({ line: 1, column, endColumn, message });
  });

  it("reports fractional and negative coordinates with one fix for the line", () => {
    const issues = only("row 10.6 -4 auto 2.5\nend");
    expect(issues.map((i) => [i.rule, i.column])).toEqual([
      ["bad-coord", 5],
      ["bad-coord", 10],
      ["bad-coord", 18],
    ]);
    expect(issues[0].fix).toEqual({ line: 1, newLine: "row 11 0 auto 3", label: "round + clamp coords" });
    expect(issues[1].fix).toBeUndefined();
  });

  it.each([
    ["  element box 0 0 10 10 fill=red", '  element box 0 0 10 10 "" fill=red', 'insert `""` after H'],
    ['element Heading#h 0 0 1 1 ""', 'element heading#h 0 0 1 1 ""', "replace `Heading` → `heading`"],
    ['element label 0 0 1 1 "" align=right', 'element label 0 0 1 1 "" textAlign=right', "rename `align` → `textAlign`"],
    ['text 0 0 "open\r', 'text 0 0 "open"\r', 'append closing `"`'],
  ])("fixes %j", (text, newLine, label) => {
    expect(only(text).find((i) => i.fix)?.fix).toEqual({ line: 1, newLine, label });
  });

  it.each(["stack", "vstack", "hstack", "group"])("offers no fix for %s, whose target the parser would refuse", (type) => {
    const issue = only(`element ${type} 0 0 1 1 ""`)[0];
    expect(issue.rule).toBe("invented-type");
    expect(issue.fix).toBeUndefined();
  });

  it("passes well-formed lines, local components, align=middle and auto sizes", () => {
    const text = '```fendra\ncomponent Tile\n  element box 0 0 1 1 ""\nend\nelement Tile 0 0 auto auto ""\nelement card 0 0 1 1 "" align=middle\nrow 0 0 auto auto\nend\n```';
    expect(lintSketch(text).issues).toEqual([]);
  });

  it("skips disabled rule groups", () => {
    expect(only('element buton 0 0 1.5 1 ""', { disable: ["unknown-type", "bad-coord"] })).toEqual([]);
  });
});

describe("lintSketch", () => {
  it("keeps fixing over several passes but reports the first pass's issues", () => {
    const result = lintSketch("element box 0.4 -1 10 10 fill=red");
    expect(result.issues.map((i) => i.rule)).toEqual(["bad-coord", "bad-coord", "missing-label"]);
    expect(result.fixed).toBe('element box 0 0 10 10 "" fill=red');
    expect(() => parseSketch(result.fixed, { raw: true })).not.toThrow();
    expect(result).toMatchObject({ errorCount: 3, warningCount: 0, infoCount: 0 });
  });

  it("appends the parser's error on its line in the whole text", () => {
    const text = "Intro\n\n```fendra\ncomponent C\n  element box 0 0 1 1 nope\nend\n```";
    const issue = lintSketch(text).issues.at(-1);
    expect(issue).toEqual({ rule: "parse-error", severity: "error", line: 5, column: 1, endColumn: 1, message: "'element' label must be a quoted string" });
  });

  it("maps an error to the fence it came from, not to the first long-enough one", () => {
    const text = '```fendra\nelement box 0 0 1 1 ""\nelement box 0 0 1 1 ""\nelement box 0 0 1 1 ""\n```\n\n```fendra:B\nwidget\n```';
    expect(lintSketch(text).issues).toMatchObject([{ rule: "parse-error", line: 8 }]);
  });

  it("puts an error that names no line on the first line of the first sketch fence", () => {
    const text = '---\ntitle: Home\n---\n\n```fendra\n```\n\n```fendra\ncomponent button\nend\n```';
    expect(lintSketch(text).issues).toMatchObject([
      { rule: "parse-error", line: 9, message: 'Component name "button" collides with built-in element type' },
    ]);
  });

  it("never touches prose outside sketch fences", () => {
    const text = 'text 1.5 is the version we ship\nrow of seats\n\n```fendra\nelement box 0 0 1 1 ""\n```';
    const result = lintSketch(text);
    expect(result.issues).toEqual([]);
    expect(result.fixed).toBe(text);
    expect(lintSketch("row of seats, no sketch here", { markdown: true }).issues).toEqual([]);
  });

  it("keeps each fence's blocks to itself", () => {
    const text = "```fendra\nrow 0 0 1 1\n```\n```fendra\nend\n```";
    expect(only(text)).toMatchObject([{ rule: "unclosed-block", line: 2 }]);
  });

  it("parses with imports, so imported components are no parse error", () => {
    const imports = '```fendra\ncomponent Chip2\n  element chip 0 0 1 1 ""\nend\n```';
    const result = lintSketch('element Chip2 0 0 auto auto ""', { imports, disable: ["unknown-type"] });
    expect(result.issues).toEqual([]);
  });
});

describe("applyLintFixes", () => {
  it("lets the last fix for a line win and leaves a text without fixes alone", () => {
    const issues = [
      { rule: "a", severity: "error" as const, line: 2, column: 1, endColumn: 1, message: "", fix: { line: 2, newLine: "first", label: "" } },
      { rule: "b", severity: "error" as const, line: 2, column: 1, endColumn: 1, message: "", fix: { line: 2, newLine: "second", label: "" } },
    ];
    expect(applyLintFixes("one\ntwo\nthree", issues)).toBe("one\nsecond\nthree");
    expect(applyLintFixes("one\r\ntwo", [])).toBe("one\r\ntwo");
  });
});
