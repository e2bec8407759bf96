import { ensureSyntaxTree } from "@codemirror/language";
import { EditorState } from "@codemirror/state";
import type { Tree } from "@lezer/common";
import { highlightTree } from "@lezer/highlight";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { SOURCE_HIGHLIGHT } from "./sourceHighlight";
import { markdownWithSketches } from "./sketchLanguage";
import { highlightWithin } from "./viewportHighlight";

const SECTIONS = [
  (n: number) => `## Section ${n}\n\nText with **bold**, *italic*, ~~old~~, \`code\` and a [link](other.md#s${n}).\nA lazy line.\n`,
  (n: number) => `- item ${n} with **strong**\n- [ ] task\n\n  continued after a blank line\n`,
  (n: number) => `Setext ${n}\n===\n`,
  (n: number) => "```fendra\n" + `element box 0 0 10 10 "Panel ${n}"\n# a comment\n` + "```\n",
  (n: number) => "```ts\n" + `const v${n} = 1;\n` + "```\n",
  (n: number) => `| a | b |\n|---|---|\n| **${n}** | x |\n`,
  (n: number) => `> quoted *${n}*\n> still quoted\n`,
  (n: number) => `<div>\nhtml ${n}\n</div>\n`,
  (n: number) => `    indented code ${n}\n\n***\n`,
];

function page(sections: number): string {
  return Array.from({ length: sections }, (_, n) => SECTIONS[n % SECTIONS.length](n) + "\n").join("");
}

const extension = markdownWithSketches();
const style = SOURCE_HIGHLIGHT.light;
const treeOf = (state: EditorState) => ensureSyntaxTree(state, state.doc.length, 1e9)!;

/** Styled ranges, with neighbours of the same classes joined (the editor draws them alike). */
function spans(run: (put: (from: number, to: number, classes: string) => void) => void): string[] {
  const out: [number, number, string][] = [];
  run((from, to, classes) => {
    const last = out[out.length - 1];
    if (last && last[1] === from && last[2] === classes) last[1] = to;
    else out.push([from, to, classes]);
  });
  return out.map(([from, to, classes]) => `${from}-${to}:${classes}`);
}

function expectSameAsWholeTree(tree: Tree, from: number, to: number): void {
  const whole = spans((put) => highlightTree(tree, style, put, from, to));
  expect(spans((put) => highlightWithin(tree, style, put, from, to))).toEqual(whole);
}

describe("colouring what is on screen", () => {
  const text = page(600);

  it("gives the classes the whole tree gives, for any range of a page parsed at once or after edits", () => {
    fc.assert(
      fc.property(
        fc.array(fc.tuple(fc.double({ min: 0, max: 1, noNaN: true }), fc.constantFrom("x", "\n", "**", "```fendra\n", "> ", "- ")), { maxLength: 3 }),
        fc.double({ min: 0, max: 1, noNaN: true }),
        fc.nat(6_000),
        (edits, where, length) => {
          let state = EditorState.create({ doc: text, extensions: extension });
          treeOf(state);
          for (const [at, insert] of edits) {
            const from = Math.floor(at * state.doc.length);
            state = state.update({ changes: { from, insert } }).state;
          }
          const tree = treeOf(state);
          const from = Math.floor(where * state.doc.length);
          expectSameAsWholeTree(tree, from, Math.min(state.doc.length, from + length));
        },
      ),
      { numRuns: 40 },
    );
  });

  it("colours a range that starts or ends inside a block, and an empty page", () => {
    const state = EditorState.create({ doc: text, extensions: extension });
    const tree = treeOf(state);
    const inside = text.indexOf("**bold**") + 3;
    for (const [from, to] of [
      [inside, inside + 4],
      [0, text.length],
      [text.length - 10, text.length],
    ])
      expectSameAsWholeTree(tree, from, to);
    expectSameAsWholeTree(treeOf(EditorState.create({ doc: "", extensions: extension })), 0, 0);
  });
});
