// A block whose change is more than typed characters (a word made bold, a link added, a heading
// level changed) is written by the converter, which has its own ways: one line for a code span
// the page broke over two, no blanks at the ends of lines, inline links for reference links,
// escapes of its own. Written whole, the block would lose every one of the page's ways. Instead
// the converter writes the block twice, as it was and as it is; what differs between those two is
// the edit, and only the edit is carried onto the block's own Markdown. Where the edit falls on
// something the page writes its own way, that stretch takes the converter's writing.
import { editScript } from "../../../shared/editScript";

/** `to - from` characters from `from` on replaced by `text`. */
interface Hunk {
  from: number;
  to: number;
  text: string;
}

/** Beyond this many differing lines, or characters within a run of lines, the texts are too far apart. */
const MAX_LINE_DISTANCE = 400;
const MAX_CHAR_DISTANCE = 1000;
/** What comparing two texts character by character may cost before lines are compared first. */
const MAX_CHAR_STEPS = 4_000_000;

/** The lines of `text`, each with its line end. */
function linesOf(text: string): string[] {
  return text.split(/(?<=\n)/);
}

function startsOf(lines: readonly string[]): number[] {
  const starts = [0];
  for (const line of lines) starts.push(starts[starts.length - 1] + line.length);
  return starts;
}

/** The hunks that turn `a` into `b`, character by character, placed `offset` on; null when too far apart. */
function charHunks(a: string, b: string, offset: number, maxDistance: number): Hunk[] | null {
  const runs = editScript(a.split(""), b.split(""), maxDistance);
  return runs && runs.map((run) => ({ from: offset + run.beforeFrom, to: offset + run.beforeTo, text: b.slice(run.afterFrom, run.afterTo) }));
}

/**
 * The hunks that turn `a` into `b`: character by character where that is cheap, else lines first
 * and then the characters of each changed run of lines (blank lines, which every part of a block
 * has, would pair up the wrong lines where the texts are close). Null when they are too far apart.
 */
function hunks(a: string, b: string): Hunk[] | null {
  let head = 0;
  while (head < a.length && head < b.length && a[head] === b[head]) head++;
  let tail = 0;
  while (tail < a.length - head && tail < b.length - head && a[a.length - 1 - tail] === b[b.length - 1 - tail]) tail++;
  const aMiddle = a.slice(head, a.length - tail);
  const bMiddle = b.slice(head, b.length - tail);
  if (aMiddle === "" && bMiddle === "") return [];
  const direct = Math.min(MAX_CHAR_DISTANCE, Math.floor(MAX_CHAR_STEPS / (aMiddle.length + bMiddle.length)));
  const chars = charHunks(aMiddle, bMiddle, head, direct);
  if (chars) return chars;
  const aLines = linesOf(aMiddle);
  const bLines = linesOf(bMiddle);
  const runs = editScript(aLines, bLines, MAX_LINE_DISTANCE);
  if (!runs) return null;
  const aStarts = startsOf(aLines);
  const bStarts = startsOf(bLines);
  const out: Hunk[] = [];
  for (const run of runs) {
    const from = head + aStarts[run.beforeFrom];
    const before = a.slice(from, head + aStarts[run.beforeTo]);
    const after = b.slice(head + bStarts[run.afterFrom], head + bStarts[run.afterTo]);
    const inRun = charHunks(before, after, from, MAX_CHAR_DISTANCE);
    if (!inRun) return null;
    out.push(...inRun);
  }
  return out;
}

/** The text from `from` to `to` of `text` with `hunks` (which lie within it, in order) applied. */
function applied(text: string, from: number, to: number, hunks: readonly Hunk[]): string {
  let out = "";
  let at = from;
  for (const hunk of hunks) {
    out += text.slice(at, hunk.from) + hunk.text;
    at = hunk.to;
  }
  return out + text.slice(at, to);
}

/** How far the edit's hunks are grown before they meet the page's: not, to the words or the lines they fall on. */
export type Reach = "exact" | "words" | "lines";

/** The edit's hunks grown to the words or whole lines of `before` they fall on, those that meet made one. */
function grown(before: string, edit: readonly Hunk[], reach: Reach): Hunk[] {
  const edge = reach === "lines" ? /\n/ : /\s/;
  const out: { from: number; to: number; hunks: Hunk[] }[] = [];
  for (const hunk of edit) {
    let from = hunk.from;
    while (from > 0 && !edge.test(before[from - 1])) from--;
    let to = hunk.to;
    while (to < before.length && !edge.test(before[to])) to++;
    const last = out[out.length - 1];
    if (last && from <= last.to) {
      last.to = Math.max(last.to, to);
      last.hunks.push(hunk);
    } else out.push({ from, to, hunks: [hunk] });
  }
  return out.map((run) => ({ from: run.from, to: run.to, text: applied(before, run.from, run.to, run.hunks) }));
}

/**
 * Whether the page's hunk and the edit's touch the same characters, so that both cannot stand.
 * Two insertions at one place both stand (see `pageFirst`).
 */
function clash(page: Hunk, edit: Hunk): boolean {
  const pageInserts = page.from === page.to;
  const editInserts = edit.from === edit.to;
  if (pageInserts) return edit.from < page.from && page.from < edit.to;
  if (editInserts) return page.from < edit.from && edit.from < page.to;
  return page.from < edit.to && edit.from < page.to;
}

/**
 * Whether what the page writes at a place goes before what the edit inserts there: the page's
 * indent or quote marks before a line's text, its line break before a word, its blanks after a
 * blank. What it writes at a line's end (blanks, closing marks, more lines) and its escapes
 * follow the edit's delimiters instead ("**foo** ###", "**a**\\*").
 */
function pageFirst(page: Hunk, before: string): boolean {
  const previous = before[page.from - 1];
  if (previous === undefined || previous === "\n") return true;
  if (/^[\r\n]?$/.test(before[page.from] ?? "")) return false;
  if (/\n[ \t>]*$/.test(page.text)) return true;
  return /^[ \t]+$/.test(page.text) && /[ \t]/.test(previous);
}

interface Piece extends Hunk {
  /** Among pieces at one place: which goes first. */
  order: number;
}

/**
 * `source` (the block's own Markdown, which `before` is the converter's writing of) with the
 * change from `before` to `after` made to it; null when the texts are too far apart to tell.
 * With a wider `reach` every word or line the edit touches is taken as the converter writes it,
 * for where the page's way cannot hold the edit (a bare address made partly bold must become a
 * link).
 */
export function editOnSource(source: string, before: string, after: string, reach: Reach = "exact"): string | null {
  // The blanks at the ends of the page's lines (which the converter never writes but for a hard
  // break) are set aside, so that no stretch written the converter's way takes them along, and
  // go back onto their lines.
  const lines = source.split("\n").map((line) => {
    const [, text, blanks, cr] = /^(.*?)([ \t]*)(\r?)$/s.exec(line)!;
    // After nothing but a bullet or quote marks, the blanks belong to the marker.
    if (/^[ \t>]*(?:[*+-]|\d{1,9}[.)])?$/.test(text)) return { text: line, blanks: "" };
    return { text: text + cr, blanks };
  });
  const merged = merge(lines.map((line) => line.text).join("\n"), before, after, reach);
  return merged === null ? null : withLineBlanks(merged, lines);
}

/** `text` with the blanks that stood at the end of the page's `lines` back on the lines they belong to. */
function withLineBlanks(text: string, lines: readonly { text: string; blanks: string }[]): string {
  const out = text.split("\n");
  const runs = editScript(
    lines.map((line) => line.text),
    out.map((line) => line.replace(/[ \t]*(\r?)$/, "$1")),
    MAX_LINE_DISTANCE,
  );
  if (!runs) return text;
  // Lines the edit left alone, and lines changed one for one, are the page's lines.
  const pairs: [number, number][] = [];
  let at = 0;
  let outAt = 0;
  for (const run of [...runs, { beforeFrom: lines.length, beforeTo: lines.length, afterFrom: out.length, afterTo: out.length }]) {
    for (; at < run.beforeFrom; at++, outAt++) pairs.push([at, outAt]);
    if (run.beforeTo - run.beforeFrom === run.afterTo - run.afterFrom) {
      for (let i = 0; i < run.beforeTo - run.beforeFrom; i++) pairs.push([run.beforeFrom + i, run.afterFrom + i]);
    }
    at = run.beforeTo;
    outAt = run.afterTo;
  }
  for (const [i, j] of pairs) {
    const { text: line, blanks } = lines[i];
    if (!blanks || /[ \t]\r?$/.test(out[j])) continue;
    // Words the edit put after the line's end (the blank typed last, then an italic word) take
    // the blanks into the line: they are written before the words.
    const content = line.replace(/\r$/, "");
    if (out[j].startsWith(content) && /^[ \t]+\S/.test(out[j].slice(content.length))) continue;
    out[j] = out[j].replace(/(\r?)$/, `${blanks}$1`);
  }
  return out.join("\n");
}

/**
 * A hunk of the page's split where it removes line ends at either end that it does not put back
 * (the converter's empty line between two items), so that the line ends are a hunk of their own
 * and an edit next to them does not take them in.
 */
function apartAtLineEnds(hunk: Hunk, before: string): Hunk[] {
  const removed = before.slice(hunk.from, hunk.to);
  const lead = /^(?:\r?\n)+/.exec(removed)?.[0] ?? "";
  const trail = /(?:\r?\n)+$/.exec(removed.slice(lead.length))?.[0] ?? "";
  const leadApart = lead !== "" && !hunk.text.startsWith("\n") && !hunk.text.startsWith("\r\n");
  const trailApart = trail !== "" && !hunk.text.endsWith("\n");
  if (!leadApart && !trailApart) return [hunk];
  const from = hunk.from + (leadApart ? lead.length : 0);
  const to = hunk.to - (trailApart ? trail.length : 0);
  const out: Hunk[] = [];
  if (leadApart) out.push({ from: hunk.from, to: from, text: "" });
  if (from < to || hunk.text !== "") out.push({ from, to, text: hunk.text });
  if (trailApart) out.push({ from: to, to: hunk.to, text: "" });
  return out;
}

function merge(source: string, before: string, after: string, reach: Reach): string | null {
  const page = hunks(before, source)?.flatMap((hunk) => apartAtLineEnds(hunk, before));
  const exact = hunks(before, after);
  if (!page || !exact) return null;
  const edit = reach === "exact" ? exact : grown(before, exact, reach);
  // Hunks that clash form groups; a group with hunks of both is written as the edit has it.
  const group = new Map<Hunk, Set<Hunk>>();
  for (const hunk of [...page, ...edit]) group.set(hunk, new Set([hunk]));
  for (const p of page) {
    for (const e of edit) {
      if (!clash(p, e)) continue;
      const joined = group.get(p)!;
      if (joined === group.get(e)) continue;
      for (const hunk of group.get(e)!) {
        joined.add(hunk);
        group.set(hunk, joined);
      }
    }
  }
  const edits = new Set(edit);
  const pieces: Piece[] = [];
  for (const members of new Set(group.values())) {
    const list = [...members];
    const ofEdit = list.filter((hunk) => edits.has(hunk)).sort((x, y) => x.from - y.from);
    if (ofEdit.length === 0 || ofEdit.length === list.length) {
      for (const hunk of list) {
        let order = 2;
        if (hunk.from === hunk.to) {
          // Two insertions at one place: the page's goes first or second, the edit's the other.
          const pageHunk = ofEdit.length === 0 ? hunk : page.find((p) => p.from === hunk.from && p.to === hunk.from);
          const pageGoesFirst = pageHunk !== undefined && pageFirst(pageHunk, before);
          order = (ofEdit.length === 0) === pageGoesFirst ? 0 : 1;
        }
        pieces.push({ ...hunk, order });
      }
      continue;
    }
    const from = Math.min(...list.map((hunk) => hunk.from));
    const to = Math.max(...list.map((hunk) => hunk.to));
    pieces.push({ from, to, text: applied(before, from, to, ofEdit), order: 2 });
  }
  pieces.sort((x, y) => x.from - y.from || x.order - y.order);
  return applied(before, 0, before.length, pieces);
}
