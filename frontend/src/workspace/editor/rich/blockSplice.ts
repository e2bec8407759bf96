// Typing into a block changes its text, not its structure. Such a change can be made to the
// block's Markdown itself: the typed characters go in where the changed characters stood, and
// every other byte of the block (its escapes, entities, spacing, line breaks, table padding)
// stays as written. The place in the Markdown is found by matching the block's text against its
// Markdown from both ends; where markup makes that ambiguous several places are offered, and the
// writer keeps the first one that reads back as the edited block.
import type { Node as PMNode } from "@tiptap/pm/model";
import { entityAt } from "./entities";
import { lineEndOf } from "./lineEnds";

const LEAF = "\ufffc";
const BLOCK = "\ufffd";
const MAX_SEARCH = 512;
const MAX_BETWEEN = 24;

/** The node's text: characters as they are, a mark for every other leaf and between blocks. */
function textOf(node: PMNode): string {
  return node.textBetween(0, node.content.size, BLOCK, LEAF);
}

type Extent = [number, number] | null;

function isPunctuation(char: string): boolean {
  return /^[!-/:-@[-`{-~]$/.test(char);
}

/** The length of the line end at `at` in `source`, or 0. */
function lineEndAt(source: string, at: number): number {
  if (source[at] === "\n") return 1;
  return source[at] === "\r" && source[at + 1] === "\n" ? 2 : 0;
}

/**
 * Where `char` is written at `at` in `source`: itself, escaped, or as an entity; a blank also as
 * a line end (a code span broken over two lines reads as one with a blank).
 */
function writtenAt(source: string, at: number, char: string): number {
  if (source[at] === char) return 1;
  if (char === " " && lineEndAt(source, at)) return lineEndAt(source, at);
  if (source[at] === "\\" && source[at + 1] === char && isPunctuation(char)) return 2;
  const entity = entityAt(source, at);
  return entity && entity.value === char ? entity.length : 0;
}

/** Where `char` is written so that it ends at `end`. */
function writtenBefore(source: string, end: number, char: string): number {
  if (source[end - 1] === char) {
    return source[end - 2] === "\\" && isPunctuation(char) && source[end - 3] !== "\\" ? 2 : 1;
  }
  if (char === " " && source[end - 1] === "\n") return source[end - 2] === "\r" ? 2 : 1;
  if (source[end - 1] === ";") {
    for (let start = end - 2; start >= Math.max(0, end - 40); start--) {
      if (source[start] !== "&") continue;
      const entity = entityAt(source, start);
      return entity && start + entity.length === end && entity.value === char ? end - start : 0;
    }
  }
  return 0;
}

/** The extent in `source` of each of the first `count` characters of `text`, matched from the start. */
function matchForward(text: string, source: string, count: number): Extent[] {
  const out: Extent[] = [];
  let at = 0;
  for (let i = 0; i < count; i++) {
    const char = text[i];
    if (char === LEAF || char === BLOCK) {
      out.push(null);
      continue;
    }
    let found: Extent = null;
    for (let j = at; j < source.length && j - at < MAX_SEARCH; j++) {
      const length = writtenAt(source, j, char);
      if (length) {
        found = [j, j + length];
        break;
      }
    }
    out.push(found);
    if (found) at = found[1];
  }
  return out;
}

/** The extent of each character of `text` from `from` on, matched from the end. */
function matchBackward(text: string, source: string, from: number): Extent[] {
  const out: Extent[] = new Array(text.length - from).fill(null);
  let at = source.length;
  for (let i = text.length - 1; i >= from; i--) {
    const char = text[i];
    if (char === LEAF || char === BLOCK) continue;
    for (let j = at; j > 0 && at - j < MAX_SEARCH; j--) {
      const length = writtenBefore(source, j, char);
      if (length) {
        out[i - from] = [j - length, j];
        at = j - length;
        break;
      }
    }
  }
  return out;
}

/** The position in `node` of its `index`th character of text (as `textOf` counts them). */
function positionOf(node: PMNode, index: number): number {
  let count = 0;
  let found = -1;
  let first = true;
  node.descendants((child, pos) => {
    if (found !== -1) return false;
    if (child.isTextblock) {
      if (!first) count++;
      first = false;
    }
    if (child.isText) {
      const length = child.text?.length ?? 0;
      if (index <= count + length) found = pos + (index - count);
      count += length;
    } else if (child.isLeaf) {
      count++;
    }
    return true;
  });
  return found;
}

/** The leading blanks and quote marks of the line of `source` that holds `at`. */
function linePrefix(source: string, at: number): string {
  const start = source.lastIndexOf("\n", at - 1) + 1;
  return /^[ \t>]*/.exec(source.slice(start))?.[0] ?? "";
}

function escapedText(text: string): string {
  return text.replace(/[!-/:-@[-`{-~]/g, (char) => `\\${char}`);
}

/** How the typed text may be written at `at`: as typed, escaped; line breaks with the line's prefix. */
function writings(typed: string, source: string, at: number): string[] {
  if (!typed.includes("\n")) return typed === "" || typed === escapedText(typed) ? [typed] : [typed, escapedText(typed)];
  const lineEnd = lineEndOf(source);
  const prefixes = new Set(["", linePrefix(source, at)]);
  return Array.from(prefixes, (prefix) => typed.replace(/\n/g, `${lineEnd}${prefix}`));
}

const WORD = /^[\p{L}\p{N}]*$/u;

/**
 * Whether letters typed into (or at either end of) a plain word of the Markdown certainly read
 * back as typed: the word (from blank to blank) is letters and digits only, so it holds no
 * delimiter, entity, escape or address that the letters could change, and the editor shows it
 * unlinked.
 */
function insideAPlainWord(written: string, from: number, to: number, typed: string, removed: string, edited: PMNode, at: number): boolean {
  if (!WORD.test(typed) || !WORD.test(removed) || typed + removed === "") return false;
  let start = from;
  while (start > 0 && !/\s/.test(written[start - 1])) start--;
  let end = to;
  while (end < written.length && !/\s/.test(written[end])) end++;
  if ((start === from && end === to) || !WORD.test(written.slice(start, end))) return false;
  let linked = false;
  edited.nodesBetween(0, edited.content.size, (node, pos) => {
    if (node.isText && pos <= at && at <= pos + node.nodeSize) linked ||= node.marks.some((mark) => mark.type.name === "link");
  });
  return !linked;
}

/** A Markdown text for the edited block; `certain` when it needs no reading back to be sure. */
export interface Splice {
  text: string;
  certain: boolean;
}

/**
 * Markdown texts for `edited`, each `written` (the Markdown of `before`) with the changed
 * characters replaced, most likely first. None when the change is not one run of characters.
 */
export function* splicedTexts(before: PMNode, written: string, edited: PMNode): Generator<Splice> {
  const a = textOf(before);
  const b = textOf(edited);
  if (a === b) return;
  let p = 0;
  while (p < a.length && p < b.length && a[p] === b[p]) p++;
  let s = 0;
  while (s < a.length - p && s < b.length - p && a[a.length - 1 - s] === b[b.length - 1 - s]) s++;
  const removed = a.slice(p, a.length - s);
  const typed = b.slice(p, b.length - s);
  if (/[\ufffc\ufffd]/.test(removed + typed)) return;

  // A single character typed or removed next to the same character could be any of that run.
  const starts = [p];
  const single = removed.length + typed.length === 1 ? removed || typed : "";
  while (single && starts.length < 8 && starts[starts.length - 1] > 0 && a[starts[starts.length - 1] - 1] === single) {
    starts.push(starts[starts.length - 1] - 1);
  }

  const forward = matchForward(a, written, a.length - s);
  const backward = matchBackward(a, written, Math.max(0, Math.min(...starts) - 1));
  const fromBack = (i: number) => backward[i - Math.max(0, Math.min(...starts) - 1)] ?? null;
  const seen = new Set<string>();
  for (const start of starts) {
    const end = start + removed.length;
    const ranges: [number, number][] = [];
    if (removed === "") {
      const left = start > 0 ? forward[start - 1]?.[1] : undefined;
      const right = start < a.length ? fromBack(start)?.[0] : undefined;
      const places = new Set<number>();
      if (left !== undefined) places.add(left);
      if (right !== undefined) places.add(right);
      if (left !== undefined && right !== undefined && left < right && right - left <= MAX_BETWEEN) {
        for (let at = left + 1; at < right; at++) places.add(at);
      }
      for (const at of places) ranges.push([at, at]);
    } else {
      const froms = [forward[start]?.[0], fromBack(start)?.[0]];
      const tos = [forward[end - 1]?.[1], fromBack(end - 1)?.[1]];
      for (const from of froms) for (const to of tos) if (from !== undefined && to !== undefined && from < to) ranges.push([from, to]);
    }
    for (const [from, to] of ranges) {
      const certain = ranges.length === 1 && insideAPlainWord(written, from, to, typed, removed, edited, positionOf(edited, start));
      for (const writing of writings(typed, written, from)) {
        const text = written.slice(0, from) + writing + written.slice(to);
        if (seen.has(text)) continue;
        seen.add(text);
        yield { text, certain };
      }
    }
  }
}
