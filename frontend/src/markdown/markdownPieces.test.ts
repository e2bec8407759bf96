import { readFileSync } from "node:fs";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { MarkdownHtml, definitionLines } from "./markdownHtml";
import { splitIntoPieces } from "./markdownPieces";

const moduleFile = (path: string) => readFileSync(new URL(`../../node_modules/${path}`, import.meta.url), "utf8");

/** The HTML of the text rendered whole, and rendered piece by piece. */
function bothWays(text: string, sizes = { first: 1, rest: 1 }) {
  const whole = new MarkdownHtml({ gfm: true }).render(text).html;
  const session = new MarkdownHtml({ gfm: true });
  session.learnDefinitions(text);
  const pieces = splitIntoPieces(text, sizes);
  return { whole, pieced: pieces.map((piece) => session.render(piece).html).join(""), pieces };
}

// Blocks a real page holds, some of which must never be cut through.
const BLOCKS = [
  "## Setup",
  "## Setup",
  "Plain text with [a reference][ref] and [another][Other Ref].",
  "[ref]: https://example.com/one",
  '[other ref]: https://example.com/two\n  "A title"',
  "- one\n- two",
  "- loose one\n\n- loose two\n\n  continued inside the item",
  "1. first\n\n2. second",
  "```js\nconst a = 1;\n\n\nconst b = 2;\n```",
  "~~~\n```\nnot closed by that\n\n~~~",
  "<!-- a comment\n\nwith an empty line -->",
  "<pre>\n\nraw pre\n\n</pre>",
  "> quoted\n>\n> still quoted",
  "| a | b |\n|---|---|\n| 1 | 2 |",
  "    indented code\n\n    more of it",
  "Text\n===",
  "***",
  "A <u>pair</u> and <b>a tag</b>.",
];

describe("pieces of a text", { timeout: 30_000 }, () => {
  it("render to the same HTML as the whole text, wherever the cuts fall", () => {
    fc.assert(
      fc.property(fc.array(fc.constantFrom(...BLOCKS), { minLength: 1, maxLength: 14 }), (blocks) => {
        const text = blocks.join("\n\n") + "\n";
        const { whole, pieced, pieces } = bothWays(text);
        expect(pieces.join("")).toBe(text);
        expect(pieced).toBe(whole);
      }),
      { numRuns: 300 },
    );
  });

  it("render a real changelog and the Markdown reference the same way", () => {
    const texts = [
      moduleFile("highlight.js/CHANGES.md"),
      moduleFile("commonmark-spec/spec.txt").slice(0, 60_000),
    ];
    for (const text of texts) {
      const { whole, pieced, pieces } = bothWays(text, { first: 2_000, rest: 8_000 });
      expect(pieces.length).toBeGreaterThan(5);
      expect(pieced).toBe(whole);
    }
  });

  it("are cut only after the sizes asked for, and never inside a fence", () => {
    const fence = "```\n" + "line\n\n".repeat(50) + "```\n";
    const text = `# One\n\n${"word ".repeat(40)}\n\n${fence}\n# Two\n\nend\n`;
    const pieces = splitIntoPieces(text, { first: 10, rest: 10 });
    expect(pieces.join("")).toBe(text);
    expect(pieces.filter((piece) => piece.includes("```"))).toEqual([expect.stringMatching(/^```\n[\s\S]*```\n\n$/)]);
    expect(splitIntoPieces(text, { first: 1e9, rest: 1e9 })).toEqual([text]);
    expect(splitIntoPieces("", { first: 1, rest: 1 })).toEqual([""]);
  });
});

describe("link definitions", () => {
  it.each([
    ["[a]: /x\n", "[a]: /x"],
    ['text\n\n[a]: /x\n[b]: /y\n  "title"\n', '[a]: /x\n[b]: /y\n  "title"'],
    // A definition cannot interrupt a paragraph, and a fence holds none.
    ["text\n[a]: /x\n", ""],
    ["```\n[a]: /x\n```\n", ""],
    ["[^note]: a footnote\n", ""],
  ])("%j defines %j", (text, lines) => {
    expect(definitionLines(text)).toBe(lines);
  });

  it("the first definition of a label wins in every piece", () => {
    const text = "[x][]\n\n[x]: /first\n\n## Later\n\n[x][]\n\n[x]: /second\n";
    const { whole, pieced } = bothWays(text);
    expect(pieced).toBe(whole);
    expect(pieced.match(/href="[^"]*"/g)).toEqual(['href="/first"', 'href="/first"']);
  });

  it("a piece finds a definition written much later, whatever its case and spacing", () => {
    const filler = Array.from({ length: 200 }, (_, i) => `[unused ${i}]: /u${i}`).join("\n");
    const text = `See [Foo  Bar] and [the *api*][API].\n\n${"## Part\n\nwords\n\n".repeat(30)}${filler}\n[foo bar]: /foo\n[api]: /api\n`;
    const { whole, pieced } = bothWays(text);
    expect(pieced).toBe(whole);
    expect(pieced).toContain('href="/foo"');
    expect(pieced).toContain('href="/api"');
  });
});
