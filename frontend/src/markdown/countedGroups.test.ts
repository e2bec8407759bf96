import fc from "fast-check";
import { Lexer } from "marked";
import { describe, expect, it } from "vitest";
import { unrollCountedGroups, withCountedGroupsUnrolled } from "./countedGroups";

describe("counted groups written out", () => {
  it.each([
    ["(?:ab){2,}", "(?:ab)(?:ab)(?:ab)*"],
    ["x(?:a|b){1,999}y", "x(?:a|b)(?:a|b){0,998}y"],
    ["(?:a){1,3}?", "(?:a)(?:a){0,2}?"],
    ["(?:(?:a){2,}b){1,}", "(?:(?:a)(?:a)(?:a)*b)(?:(?:a)(?:a)(?:a)*b)*"],
    // Left as they are: captures, counts that are fixed or start at nought, long minimums, and
    // what only looks like a group.
    ["(a){2,}", "(a){2,}"],
    ["(?<n>a){2,}", "(?<n>a){2,}"],
    ["(?:a){3}", "(?:a){3}"],
    ["(?:a){0,3}", "(?:a){0,3}"],
    ["(?:a){9,}", "(?:a){9,}"],
    ["[(?:a){2,}]", "[(?:a){2,}]"],
    ["\\((?:a)\\){2,}", "\\((?:a)\\){2,}"],
    ["[\\]()](?:a){2,}", "[\\]()](?:a)(?:a)(?:a)*"],
  ])("%s becomes %s", (source, written) => expect(unrollCountedGroups(source)).toBe(written));

  // The reader's own patterns that have such groups, on texts made of what they turn on.
  const piece = fc.constantFrom(..."-_* \t\n|:a#>`~<=".split(""), "1.", "1)", "---", "***", "<div>", "```", "    ", "[a]", "\\", "\n\n");
  const patterns = [...Object.entries(Lexer.rules.block.gfm), ...Object.entries(Lexer.rules.inline.gfm)].filter(
    (entry): entry is [string, RegExp] => entry[1] instanceof RegExp && withCountedGroupsUnrolled(entry[1]) !== entry[1],
  );

  it("leaves the reader's patterns matching what they matched", () => {
    expect(patterns.map(([name]) => name)).toEqual(expect.arrayContaining(["paragraph", "hr", "table", "blockquote", "reflinkSearch"]));
    for (const [name, pattern] of patterns) {
      const written = withCountedGroupsUnrolled(pattern);
      fc.assert(
        fc.property(fc.array(piece, { maxLength: 30 }).map((parts) => parts.join("")), (text) => {
          pattern.lastIndex = 0;
          written.lastIndex = 0;
          expect(written.exec(text), name).toEqual(pattern.exec(text));
        }),
        { numRuns: 3_000 },
      );
    }
  });
});
