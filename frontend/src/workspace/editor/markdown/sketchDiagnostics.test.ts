import { Text } from "@codemirror/state";
import type { LintIssue } from "fendra";
import { describe, expect, it } from "vitest";
import { issueRange } from "./sketchDiagnostics";
import { fenceLanguageWord } from "./sketchLanguage";

const doc = (text: string) => Text.of(text.split("\n"));
const issue = (line: number, column: number, endColumn: number): LintIssue => ({
  rule: "r",
  severity: "error",
  line,
  column,
  endColumn,
  message: "m",
});

describe("sketch lint ranges", () => {
  const d = doc("abc\ndefgh");
  it.each([
    ["a span inside the line", issue(2, 2, 4), { from: 5, to: 7 }],
    ["a point widened forwards", issue(2, 3, 3), { from: 6, to: 7 }],
    ["a point at the line's end widened backwards", issue(1, 4, 4), { from: 2, to: 3 }],
    ["an end column before the column taken as the column", issue(1, 2, 1), { from: 1, to: 2 }],
    ["a range past the line's end cut to it", issue(1, 2, 40), { from: 1, to: 3 }],
  ])("%s", (_name, i, range) => {
    expect(issueRange(d, i)).toEqual(range);
  });

  it("drops an issue whose line is outside the text", () => {
    expect(issueRange(d, issue(3, 1, 2))).toBeNull();
    expect(issueRange(d, issue(0, 1, 2))).toBeNull();
  });
});

describe("fence language word", () => {
  it.each([
    ["fendra", "fendra"],
    ["fendra:Login Page", "fendra"],
    ["  fendra extra", "fendra"],
    ["fendrax", "fendrax"],
    ["", ""],
  ])("%j → %j", (info, word) => {
    expect(fenceLanguageWord(info)).toBe(word);
  });
});
