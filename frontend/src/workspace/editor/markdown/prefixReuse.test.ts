import { ensureSyntaxTree } from "@codemirror/language";
import { EditorState } from "@codemirror/state";
import { TreeFragment, type Parser, type Tree } from "@lezer/common";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { markdownWithSketches } from "./sketchLanguage";

const SECTIONS = [
  (n: number) => `## Section ${n}\n\nText with **bold**, \`code\` and a [link](other.md#s${n}).\nA lazy continuation line.\n`,
  (n: number) => `- item ${n}\n- [ ] task\n\n  continued after a blank line\n`,
  (n: number) => `Setext ${n}\n===\n`,
  (n: number) => "```fendra\n" + `box "Panel ${n}"\n` + "```\n",
  (n: number) => "```ts\n" + `const v${n} = 1;\n` + "```\n",
  (n: number) => `| a | b |\n|---|---|\n| ${n} | x |\n`,
  (n: number) => `> quoted ${n}\n> still quoted\n`,
  (n: number) => `<div>\nhtml ${n}\n</div>\n`,
  (n: number) => `    indented code ${n}\n`,
];

function page(bytes: number): string {
  const parts: string[] = [];
  let size = 0;
  for (let n = 0; size < bytes; n++) {
    const part = SECTIONS[n % SECTIONS.length](n) + "\n";
    parts.push(part);
    size += part.length;
  }
  return parts.join("");
}

function nodes(tree: Tree): string[] {
  const out: string[] = [];
  tree.iterate({ enter: (node) => void out.push(`${node.name}:${node.from}-${node.to}`) });
  return out;
}

const extension = markdownWithSketches();
const fullTree = (state: EditorState) => ensureSyntaxTree(state, state.doc.length, 1e9)!;
const freshTree = (text: string) => fullTree(EditorState.create({ doc: text, extensions: extension }));

describe("parsing a long page again after an edit", () => {
  const text = page(64_000);

  it("gives the tree a parse of the whole new page gives", { timeout: 120_000 }, () => {
    const inserts = fc.constantFrom("x", "\n", "\n\n", "- ", "===", "\n```\n", "```fendra\n", "> ", "    ", "<div>", "|", "**");
    fc.assert(
      fc.property(fc.array(fc.tuple(fc.double({ min: 0.02, max: 1, noNaN: true }), fc.nat(40), inserts), { minLength: 1, maxLength: 4 }), (edits) => {
        let state = EditorState.create({ doc: text, extensions: extension });
        fullTree(state);
        for (const [where, removed, insert] of edits) {
          const from = Math.floor(where * (state.doc.length - 50));
          state = state.update({ changes: { from, to: from + removed, insert } }).state;
          expect(nodes(fullTree(state))).toEqual(nodes(freshTree(state.doc.toString())));
        }
      }),
      { numRuns: 12 },
    );
  });

  it("gives a page parsed only part of the way, as the editor does past the screen, the tree a fresh parse to there gives", { timeout: 120_000 }, () => {
    const parser = (extension as unknown as { language: { parser: Parser } }).language.parser;
    const parse = (doc: string, fragments: readonly TreeFragment[], upto: number) => {
      const partial = parser.startParse(doc, fragments);
      partial.stopAt(upto);
      for (;;) {
        const tree = partial.advance();
        if (tree) return tree;
      }
    };
    fc.assert(
      fc.property(fc.double({ min: 0.02, max: 0.6, noNaN: true }), fc.nat(20_000), fc.constantFrom("x", "\n\n", "```\n", "- ", "==="), (where, ahead, insert) => {
        const at = Math.floor(where * text.length);
        const upto = Math.min(text.length - 1, at + 500 + ahead);
        const before = parse(text, [], upto);
        const doc = text.slice(0, at) + insert + text.slice(at);
        const fragments = TreeFragment.applyChanges(TreeFragment.addTree(before, [], true), [{ fromA: at, toA: at, fromB: at, toB: at + insert.length }]);
        const again = parse(doc, fragments, upto + insert.length);
        expect(nodes(again)).toEqual(nodes(parse(doc, [], upto + insert.length)));
      }),
      { numRuns: 40 },
    );
  });

  it("stays a tree of a few large pieces while someone types on in the same place", () => {
    let state = EditorState.create({ doc: text, extensions: extension });
    fullTree(state);
    let at = text.indexOf("Text with", 50_000);
    for (const key of "Typing on, key after key, in the middle of a long page.\n\n- a list\n- item\n") {
      state = state.update({ changes: { from: at, insert: key } }).state;
      at += 1;
      fullTree(state);
    }
    const tree = fullTree(state);
    expect(tree.children.length).toBeLessThanOrEqual(8);
    expect(nodes(tree)).toEqual(nodes(freshTree(state.doc.toString())));
  });
});
