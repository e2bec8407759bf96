import { readFileSync } from "node:fs";
import { Lexer } from "marked";
import { describe, expect, it } from "vitest";
import { QuickTokenizer } from "./quickTokenizer";

const moduleFile = (path: string) => readFileSync(new URL(`../../node_modules/${path}`, import.meta.url), "utf8");

describe("the quick tokenizer", { timeout: 60_000 }, () => {
  it.each([
    ["a real changelog", moduleFile("highlight.js/CHANGES.md")],
    ["the Markdown reference", moduleFile("commonmark-spec/spec.txt")],
    [
      "blocks that start in every way",
      "Title\n===\n\npara\nSub\n---\n\n  ***\n\n> quote\n\n  # h\n\n   ```\nx\n```\n\n<div>\n\n[a]: /u\n\n1) one\n\n    code\n\n\tcode\n\n| a | b |\n|:-|-:|\n| 1 | 2 |\n\n![i](x.png) [l][a] [l](u) ![r][a]\n",
    ],
  ])("reads %s exactly as the reader alone does", (_what, text) => {
    for (const gfm of [true, false]) {
      const plain = new Lexer({ gfm }).lex(text);
      const quick = new Lexer({ gfm, tokenizer: new QuickTokenizer() }).lex(text);
      expect(JSON.stringify(quick)).toBe(JSON.stringify(plain));
    }
  });
});
