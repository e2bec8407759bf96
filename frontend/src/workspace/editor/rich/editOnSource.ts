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

/** Beyond this many differing lines, or characters within a run of lines, a run is one hunk. */
const MAX_LINE_DISTANCE = 400;
const MAX_CHAR_DISTANCE = 1000;

/** The lines of `text`, each with its line end. */
function linesOf(text: string): string[] {
  return text.split(/(?<=\n)/);
}

function startsOf(lines: readonly string[]): number[] {
  const starts = [0];
  for (const line of lines) starts.push(starts[starts.length - 1] + line.length);
  return starts;
}

/** The hunks that turn `a` into `b`: lines compared first, then the characters of each changed run. */
function hunks(a: string, b: string): Hunk[] {
  let head = 0;
  while (head < a.length && head < b.length && a[head] === b[head]) head++;
  let tail = 0;
  while (tail < a.length - head && tail < b.length - head && a[a.length - 1 - tail] === b[b.length - 1 - tail]) tail++;
  const aMiddle = a.slice(head, a.length - tail);
  const bMiddle = b.slice(head, b.length - tail);
  if (aMiddle === "" && bMiddle === "") return [];
  const aLines = linesOf(aMiddle);
  const bLines = linesOf(bMiddle);
  const aStarts = startsOf(aLines);
  const bStarts = startsOf(bLines);
  const out: Hunk[] = [];
  for (const run of editScript(aLines, bLines, MAX_LINE_DISTANCE)) {
    const from = head + aStarts[run.beforeFrom];
    const before = a.slice(from, head + aStarts[run.beforeTo]);
    const after = b.slice(head + bStarts[run.afterFrom], head + bStarts[run.afterTo]);
    for (const chars of editScript(before.split(""), after.split(""), MAX_CHAR_DISTANCE)) {
      out.push({ from: from + chars.beforeFrom, to: from + chars.beforeTo, text: after.slice(chars.afterFrom, chars.afterTo) });
    }
  }
  return out;
}

const isBlank = (text: string) => /^[ \t]+$/.test(text);

/**
 * Whether the page's hunk and the edit's touch the same characters, so that both cannot stand.
 * Two insertions at one place are both kept when the page's is blanks (its spacing there).
 */
function clash(page: Hunk, edit: Hunk): boolean {
  const pageInserts = page.from === page.to;
  const editInserts = edit.from === edit.to;
  if (pageInserts && editInserts) return page.from === edit.from && !isBlank(page.text);
  if (pageInserts) return edit.from < page.from && page.from < edit.to;
  if (editInserts) return page.from < edit.from && edit.from < page.to;
  return page.from < edit.to && edit.from < page.to;
}

interface Piece extends Hunk {
  /** Among pieces at one place: which goes first. */
  order: number;
}

/**
 * `source` (the block's own Markdown, which `before` is the converter's writing of) with the
 * change from `before` to `after` made to it.
 */
export function editOnSource(source: string, before: string, after: string): string {
  const page = hunks(before, source);
  const edit = hunks(before, after);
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
  const pieces: Piece[] = [];
  for (const members of new Set(group.values())) {
    const list = [...members];
    const edits = list.filter((hunk) => edit.includes(hunk));
    if (edits.length === list.length || edits.length === 0) {
      for (const hunk of list) {
        // The page's blanks at an end of a line follow what the edit put there; elsewhere they
        // come first (the indent before a line's text).
        const trailing = /^[\r\n]?$/.test(before[hunk.from] ?? "");
        const first = edits.length === 0 ? !trailing : trailing;
        pieces.push({ ...hunk, order: hunk.from === hunk.to ? (first ? 0 : 1) : 2 });
      }
      continue;
    }
    const from = Math.min(...list.map((hunk) => hunk.from));
    const to = Math.max(...list.map((hunk) => hunk.to));
    let text = "";
    let at = from;
    for (const hunk of edits.sort((x, y) => x.from - y.from)) {
      text += before.slice(at, hunk.from) + hunk.text;
      at = hunk.to;
    }
    pieces.push({ from, to, text: text + before.slice(at, to), order: from === to ? 0 : 2 });
  }
  pieces.sort((x, y) => x.from - y.from || x.order - y.order);
  let out = "";
  let at = 0;
  for (const piece of pieces) {
    out += before.slice(at, piece.from) + piece.text;
    at = piece.to;
  }
  return out + before.slice(at);
}
