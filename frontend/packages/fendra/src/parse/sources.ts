// Finding the sketch blocks of a text: front matter, Markdown fences or the plain "---" format.
import { isStatementKeyword } from "../model/names";

export interface SourceBlock {
  /** Page name given by the fence or separator; undefined means none. */
  name?: string;
  lines: string[];
  /** 0-based index in the whole text of the block's first line. */
  offset: number;
  /** The fence's opening line or the "---" line that starts the block, when there is one. */
  header?: number;
  /** The closing fence's line, when the fence is closed. */
  close?: number;
}

export interface SketchFence {
  /** 0-based index of the opening line. */
  openLine: number;
  /** 0-based index of the first body line. */
  bodyStart: number;
  /** 0-based index after the last body line (the closing line, or the end of the text). */
  bodyEnd: number;
  name?: string;
}

export function splitLines(text: string): string[] {
  return text.split("\n");
}

const FENCE_OPEN = /^```[ \t]*fendra(?::([^`]*))?$/;
const FRONT_MATTER_FENCE = /^---[ \t]*$/;
const PAGE_SEPARATOR = /^---(?:[ \t]+(.*))?$/;

const isFenceClose = (line: string): boolean => line.trim() === "```";
const withoutCr = (line: string): string => (line.endsWith("\r") ? line.slice(0, -1) : line);

/** The first word of a trimmed line, as the statement reader sees it. */
function firstWord(line: string): string {
  const t = line.trim();
  const m = /^[^ \t]*/.exec(t);
  return m ? m[0] : "";
}

/** A line the reader would take as a statement (component headers included). */
export function isStatementLine(line: string): boolean {
  const word = firstWord(line).split("#")[0];
  return word === "component" || isStatementKeyword(word);
}

/** A backtick run and an info string without backticks; otherwise the line is inline code. */
const ANY_FENCE_OPEN = /^(`{3,})[^`]*$/;

/**
 * Sketch fences, each body running to the next line that is exactly a closing fence. Other fenced
 * blocks are skipped whole, up to a line of at least as many backticks, so that their content can
 * never open a sketch: a page that shows sketch source inside a longer fence stays prose.
 */
export function findSketchFences(lines: readonly string[], from = 0): SketchFence[] {
  const fences: SketchFence[] = [];
  let i = from;
  while (i < lines.length) {
    const trimmed = lines[i].trim();
    const any = ANY_FENCE_OPEN.exec(trimmed);
    if (!any) {
      i++;
      continue;
    }
    const open = FENCE_OPEN.exec(trimmed);
    const run = any[1].length;
    const closes = open
      ? isFenceClose
      : (line: string): boolean => {
          const t = line.trim();
          return t.length >= run && /^`+$/.test(t);
        };
    let end = i + 1;
    while (end < lines.length && !closes(lines[end])) end++;
    if (open) {
      const name = open[1]?.trim();
      const fence: SketchFence = { openLine: i, bodyStart: i + 1, bodyEnd: end };
      if (name) fence.name = name;
      fences.push(fence);
    }
    i = end + 1;
  }
  return fences;
}

/**
 * Index of the first line after a leading front-matter block, or 0. A "---" block that holds a
 * statement is a plain-format page, not front matter.
 */
export function frontMatterEnd(lines: readonly string[]): number {
  if (lines.length === 0 || !FRONT_MATTER_FENCE.test(withoutCr(lines[0]).replace(/^\ufeff/, ""))) return 0;
  for (let j = 1; j < lines.length; j++) {
    if (isStatementLine(lines[j])) return 0;
    if (FRONT_MATTER_FENCE.test(withoutCr(lines[j]))) return j + 1;
  }
  return 0;
}

/** Cuts a text into its sketch blocks; a text in neither form gives none. */
export function cutBlocks(text: string): SourceBlock[] {
  const lines = splitLines(text);
  const start = frontMatterEnd(lines);
  const fences = findSketchFences(lines, start);
  if (fences.length > 0) {
    return fences.map((f) => {
      const block: SourceBlock = { lines: lines.slice(f.bodyStart, f.bodyEnd), offset: f.bodyStart, header: f.openLine };
      if (f.bodyEnd < lines.length) block.close = f.bodyEnd;
      if (f.name !== undefined) block.name = f.name;
      return block;
    });
  }
  const first = lines.findIndex((l, i) => i >= start && l.trim() !== "" && !l.trim().startsWith("#"));
  if (first < 0) return [];
  const firstLine = lines[first].trim();
  if (!firstLine.startsWith("---") && !isStatementLine(firstLine)) return [];
  const blocks: SourceBlock[] = [];
  let current: SourceBlock = { lines: [], offset: start };
  for (let i = start; i < lines.length; i++) {
    const sep = PAGE_SEPARATOR.exec(withoutCr(lines[i]));
    if (sep) {
      blocks.push(current);
      current = { lines: [], offset: i + 1, header: i };
      if (sep[1]) current.name = sep[1];
    } else {
      current.lines.push(lines[i]);
    }
  }
  blocks.push(current);
  return blocks;
}
