import fc from "fast-check";
import GithubSlugger from "github-slugger";
import { describe, expect, it } from "vitest";
import { HeadingSlugger } from "./headingSlugger";

const slugsOf = (slugger: { slug(text: string): string }, texts: readonly string[]) => texts.map((text) => slugger.slug(text));

describe("HeadingSlugger", () => {
  it.each([
    ["plain words and repeats", ["Setup", "Setup", "setup-1", "Setup"]],
    ["punctuation, accents and marks", ["C# & C++", "Café — crème", "`@scope/pkg`", "Ünïcödé"]],
    ["letters that lower-case into ASCII or out of it", ["\u212Aelvin", "\u0130stanbul", "ΣΑΣ"]],
    ["empty and blank texts", ["", " ", "", "  -  "]],
  ])("%s give GitHub's identifiers", (_name, texts) => {
    expect(slugsOf(new HeadingSlugger(), texts)).toEqual(slugsOf(new GithubSlugger(), texts));
  });

  it("agrees with GitHub's slugger on any run of headings", () => {
    const text = fc.oneof(fc.constantFrom("Notes", "notes-1", "A b", "a-b", "x_y"), fc.string(), fc.string({ unit: "grapheme" }));
    fc.assert(fc.property(fc.array(text, { maxLength: 12 }), (texts) => {
      expect(slugsOf(new HeadingSlugger(), texts)).toEqual(slugsOf(new GithubSlugger(), texts));
    }));
  });
});
