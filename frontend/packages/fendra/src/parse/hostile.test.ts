import { describe, expect, it } from "vitest";
import fc from "fast-check";
import { FendraParseError, lintSketch, parseSketch } from "../index";

// Without the bounds these inputs run for minutes or out of memory; the test's own time limit
// (see BOUNDED) ends such a run as a failure, so no clock is read here.
const BOUNDED = { timeout: 20_000 };

function failsFast(text: string, message: string): void {
  expect(() => parseSketch(text)).toThrow(message);
}

describe("bounded work on hostile input", () => {
  it("refuses 500 nested rows at the 65th level", BOUNDED, () => {
    const text = "row 0 0 1 1\n".repeat(500) + "end\n".repeat(500);
    failsFast(text, "Sketch nesting is deeper than 64 levels");
    try {
      parseSketch(text);
    } catch (e) {
      expect((e as FendraParseError).line).toBe(65);
    }
  });

  it("accepts 64 nested rows", () => {
    expect(() => parseSketch("row 0 0 1 1\n".repeat(64) + "end\n".repeat(64))).not.toThrow();
  });

  it("counts nesting through expansions", BOUNDED, () => {
    const deep = "row 0 0 1 1\n".repeat(40) + 'element box 0 0 1 1 ""\n' + "end\n".repeat(40);
    const text = `component Deep\n${deep}end\n` + "row 0 0 1 1\n".repeat(30) + 'element Deep 0 0 1 1 ""\n' + "end\n".repeat(30);
    failsFast(text, "Sketch nesting is deeper than 64 levels");
  });

  it("refuses components that multiply into too many items", BOUNDED, () => {
    const defs = ['component C0\n  element box 0 0 1 1 ""\nend'];
    for (let i = 1; i <= 6; i++) defs.push(`component C${i}\n` + `  element C${i - 1} 0 0 1 1 ""\n`.repeat(10) + "end");
    failsFast(defs.join("\n") + '\nelement C6 0 0 1 1 ""', "Component expansion produces more than 20000 items");
  });
});

describe("bounded lint work", () => {
  it("looks for the nearest type of a pasted blob without comparing it letter by letter", BOUNDED, () => {
    const issues = lintSketch("element " + "x".repeat(500_000) + ' 0 0 1 1 ""', { skipParseCheck: true }).issues;
    expect(issues.map((i) => i.rule)).toEqual(["unknown-type"]);
    // Comparing against every type letter by letter took seconds at this length; the suggestion
    // rule now skips types too far off in length, which this answer shows.
    expect(issues[0].message).not.toContain("Did you mean");
  });
});

describe("any text", () => {
  const line = fc
    .array(
      fc.constantFrom("element", "text", "arrow", "row", "col", "slot", "end", "component", "C", "box", "card#x", "1", "-2", "auto",
        '""', '"a', ":", "a=1", "id=q", "grow=x", "direction=row", "---", "```fendra", "```", "#", "(a)", "$a"),
      { maxLength: 9 },
    )
    .map((words) => words.join(" "));
  const text = fc.array(line, { maxLength: 14 }).map((lines) => lines.join("\n"));

  it("parses or fails with a FendraParseError, and lints without throwing", () => {
    fc.assert(
      fc.property(text, fc.boolean(), (t, raw) => {
        try {
          parseSketch(t, { raw });
        } catch (e) {
          if (!(e instanceof FendraParseError)) throw e;
        }
        lintSketch(t);
      }),
      { numRuns: 1500 },
    );
  }, 60_000);
});
