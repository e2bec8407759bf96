import fc from "fast-check";
import { Lexer } from "marked";
import { describe, expect, it } from "vitest";
import { textRunLength } from "./textRun";

const gfmText = Lexer.rules.inline.gfm.text;
const byPattern = (src: string) => gfmText.exec(src)?.[0].length ?? 0;

// Texts made of the pieces the rule turns on: stops, addresses, schemes, hard breaks, look-behind
// neighbours, case, and characters outside ASCII.
const piece = fc.constantFrom(
  ..."abcXYZ019 .+-@!#$%&'*/=?_`{|}~()[]<>\\\n\t\u00a0\u3000é\u0130\u212a".split(""),
  "http://", "HTTPS://", "hTtP://", "ftp://", "FTP:/", "https//", "www.", "WWW.", "mailto:", "xmpp:", "Mailto:",
  "  \n", "   \n", " \n", "a@b", "x.y+z@", "``", "~~", "\ud83d\ude00",
);

describe("a run of plain text", () => {
  it("ends where GitHub's text rule ends it", () => {
    fc.assert(
      fc.property(fc.array(piece, { minLength: 1, maxLength: 24 }).map((parts) => parts.join("")), (src) => {
        expect(textRunLength(src)).toBe(byPattern(src));
      }),
      { numRuns: 20_000 },
    );
  });

  it.each([
    "plain words to the end",
    "words then *emphasis*",
    "contact a.b+c@example.org today",
    "see https://example.org and www.example.org",
    "xhttp://no (www.yes) a_www.b",
    "line with a hard break  \nnext",
    "`` code `` and ~~gone~~",
    "write to mailto:someone@example.org",
  ])("%j", (src) => {
    expect(textRunLength(src)).toBe(byPattern(src));
  });
});
