// Test support: one character changed inside one block of a page, through the editor's own
// transaction, and what the saved page must then be: the same bytes outside the block the change
// fell in, and a text that reads back as the edited document.
import type { Editor } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { Marked } from "marked";
import { withLfLineEnds } from "./lineEnds";
import { openBody, savedBody } from "./roundTripHarness";
import { sameContent } from "./sameContent";

const lexer = new Marked({ gfm: true });

/** Where each top-level block of the page stands, by the Markdown converter's own reading. */
function blockRanges(page: string): { start: number; end: number }[] {
  const lf = withLfLineEnds(page);
  const ranges: { start: number; end: number }[] = [];
  let at = 0;
  for (const token of lexer.lexer(lf.text)) {
    ranges.push({ start: lf.toSource(at), end: lf.toSource(at + token.raw.length) });
    at += token.raw.length;
  }
  return ranges;
}

function shownBlocks(doc: PMNode): PMNode[] {
  const blocks: PMNode[] = [];
  // The empty paragraph the editor keeps at the end stands for nothing in the page.
  doc.forEach((node) => {
    if (!(node.type.name === "paragraph" && node.childCount === 0)) blocks.push(node);
  });
  return blocks;
}

/**
 * One character typed in, one typed over, a blank typed after the blank between two words, two
 * characters or a whole word made bold (the block's marks change, which no typing does), or the
 * block split in two by Enter.
 */
export type Change = "insert" | "replace" | "blank" | "bold" | "boldWord" | "split";

const WORD = /^[\p{L}\p{N}]+$/u;
const AFTER_BLANK = /^[\p{L}\p{N}] [\p{L}\p{N}]$/u;

/**
 * A place inside a word (a typist's place), or for a blank just after the blank between two
 * words, in the first, middle or last block that has one, or null. A place to make bold has
 * letters on both sides of the two characters and is not bold yet; a word to make bold is not
 * bold yet, of plain text, and its place is its start; a place to split is not in a table cell, whose pipe form
 * holds one line only.
 */
function placeToChange(editor: Editor, change: Change, which: "first" | "middle" | "last"): number | null {
  const places: number[][] = [];
  editor.state.doc.forEach((block, blockPos) => {
    const inBlock: number[] = [];
    block.descendants((node, pos, parent) => {
      if (change === "split" && parent && /^table/.test(parent.type.name)) return false;
      if (!node.isText) return true;
      const bold = change === "bold" || change === "boldWord";
      if (bold && node.marks.some((mark) => mark.type.name === "bold" || mark.type.name === "code")) return false;
      const text = node.text ?? "";
      if (change === "boldWord") {
        // A word of plain text, from the character after a non-letter to the one before the next.
        const letter = (from: number, to: number) => /^[\p{L}\p{N}]$/u.test(editor.state.doc.textBetween(from, to, "\n", "\ufffc"));
        if (node.marks.length > 0) return false;
        for (const word of text.matchAll(/[\p{L}\p{N}]+/gu)) {
          const start = blockPos + 1 + pos + word.index;
          const end = start + word[0].length;
          if (!letter(start - 1, start) && !letter(end, end + 1)) inBlock.push(start);
        }
        return false;
      }
      const from = change === "bold" || change === "blank" ? 2 : 1;
      for (let i = from; i < text.length - 1; i++) {
        const typist = change === "blank" ? AFTER_BLANK.test(text.slice(i - 2, i + 1)) : WORD.test(text.slice(i - from, i + 2));
        if (typist) inBlock.push(blockPos + 1 + pos + i);
      }
      return false;
    });
    if (inBlock.length > 0) places.push(inBlock);
  });
  if (places.length === 0) return null;
  const block = places[which === "first" ? 0 : which === "last" ? places.length - 1 : Math.floor(places.length / 2)];
  return block[Math.floor(block.length / 2)];
}

/** The letters and digits from `place` on, in its text node. */
function wordAt(editor: Editor, place: number): string {
  const at = editor.state.doc.resolve(place);
  return /^[\p{L}\p{N}]+/u.exec(at.parent.child(at.index()).text!.slice(at.textOffset))![0];
}

export interface ChangeOutcome {
  /** Nothing to change: the page holds no text. */
  skipped?: boolean;
  /** Opening and saving without a change did not give the page back. */
  untouchedDiffers?: boolean;
  /** Bytes outside the changed block differ. */
  outsideDiffers?: boolean;
  /** The saved page does not read back as the edited document. */
  readsBackDifferently?: boolean;
  /**
   * A blank typed between two words changed more of the page than that blank: its block was
   * written anew instead of taking the blank into its own Markdown.
   */
  moreThanTheBlank?: boolean;
  /**
   * A change that makes no line gained or lost a line end, or a line's blanks at its end, in the
   * block: a code span over two lines joined, a hard break's blanks or a last blank dropped.
   */
  restructured?: boolean;
  saved?: string;
}

const trailingBlanks = (line: string) => /[ \t]*\r?$/.exec(line)![0];

/** Whether the lines differ in number or, unless a typed blank may have joined them, in their end blanks. */
function linesChanged(page: string, saved: string, typedBlank: boolean): boolean {
  const before = page.split("\n");
  const after = saved.split("\n");
  if (before.length !== after.length) return true;
  return !typedBlank && before.some((line, i) => trailingBlanks(line) !== trailingBlanks(after[i]));
}

/** Opens `page`, changes one character in one of its blocks, saves, and checks the result. */
export function changeOneCharacter(editor: Editor, page: string, change: Change, which: "first" | "middle" | "last" = "middle"): ChangeOutcome {
  openBody(editor, page);
  if (savedBody(editor) !== page) return { untouchedDiffers: true, saved: savedBody(editor) };
  const place = placeToChange(editor, change, which);
  if (place === null) return { skipped: true };
  // A blank goes in as the editor takes a typed one; as content it would be read as HTML.
  if (change === "blank") editor.view.dispatch(editor.state.tr.insertText(" ", place));
  else {
    const chain = editor.chain();
    if (change === "insert") chain.setTextSelection(place).insertContent("x");
    else if (change === "replace") chain.setTextSelection({ from: place, to: place + 1 }).insertContent("x");
    else if (change === "bold") chain.setTextSelection({ from: place - 1, to: place + 1 }).toggleBold();
    else if (change === "boldWord") chain.setTextSelection({ from: place, to: place + wordAt(editor, place).length }).toggleBold();
    else chain.setTextSelection(place).splitBlock();
    chain.run();
  }
  const saved = savedBody(editor);
  const edited = shownBlocks(editor.state.doc);

  let first = 0;
  while (first < page.length && page[first] === saved[first]) first++;
  let fromEnd = 0;
  while (fromEnd < page.length - first && fromEnd < saved.length - first && page[page.length - 1 - fromEnd] === saved[saved.length - 1 - fromEnd]) fromEnd++;
  const outsideDiffers = !blockRanges(page).some((range) => range.start <= first && page.length - fromEnd <= range.end);
  const moreThanTheBlank = change === "blank" && (page.length - fromEnd - first > 0 || saved.length - fromEnd - first > 1);
  // A blank typed beside blanks may go in at either end of them, a line's end among them.
  const restructured = change !== "split" && linesChanged(page, saved, change === "blank");

  openBody(editor, saved);
  const reread = shownBlocks(editor.state.doc);
  const readsBackDifferently = reread.length !== edited.length || reread.some((node, i) => !sameContent(node, edited[i], true));
  return { outsideDiffers, readsBackDifferently, moreThanTheBlank, restructured, saved };
}
