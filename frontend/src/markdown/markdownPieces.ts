// Cutting a long Markdown text into pieces that render one by one to the same HTML as the whole:
// the renderer's cost grows faster than the text, and a reader wants the first screen before the
// rest is ready.

export interface PieceSizes {
  /** Characters of the first piece (about a screen), before the next cut point. */
  first: number;
  /** Characters of every later piece, before the next cut point. */
  rest: number;
}

const FENCE = /^ {0,3}(`{3,}|~{3,})/;
const LIST_ITEM = /^(?:[-*+]|\d{1,9}[.)])(?:[ \t]|$)/;

// HTML blocks that run until their own end marker, across empty lines.
const RAW_BLOCKS: { open: RegExp; close: RegExp }[] = [
  { open: /^ {0,3}<(?:script|pre|style|textarea)(?:\s|>|$)/i, close: /<\/(?:script|pre|style|textarea)>/i },
  { open: /^ {0,3}<!--/, close: /-->/ },
  { open: /^ {0,3}<\?/, close: /\?>/ },
  { open: /^ {0,3}<![A-Za-z]/, close: />/ },
  { open: /^ {0,3}<!\[CDATA\[/, close: /\]\]>/ },
];

function rawBlockEnd(line: string): RegExp | null {
  for (const block of RAW_BLOCKS) {
    const opening = block.open.exec(line);
    if (opening && !block.close.test(line.slice(opening[0].length))) return block.close;
  }
  return null;
}

/**
 * A cut may come before a line that starts at the margin after an empty line, outside fences and
 * raw HTML blocks, and that does not continue a list: there every block before has ended, and
 * nothing after depends on them but link definitions, which the renderer learns from the whole
 * text. A piece ends with its line feed; the pieces joined are the text.
 */
export function splitIntoPieces(text: string, sizes: PieceSizes): string[] {
  return [...pieces(text, sizes)];
}

/** The pieces of `text` as `splitIntoPieces` cuts them, each found only when asked for. */
export function* pieces(text: string, sizes: PieceSizes): Generator<string> {
  let count = 0;
  let pieceStart = 0;
  let fence: string | null = null;
  let rawEnd: RegExp | null = null;
  let previousBlank = false;
  let at = 0;
  while (at < text.length) {
    const feed = text.indexOf("\n", at);
    const end = feed === -1 ? text.length : feed;
    const line = text.slice(at, end);
    const wanted = count === 0 ? sizes.first : sizes.rest;
    if (fence !== null) {
      const closing = FENCE.exec(line);
      if (closing && closing[1][0] === fence[0] && closing[1].length >= fence.length && line.slice(closing[0].length).trim() === "")
        fence = null;
    } else if (rawEnd !== null) {
      if (rawEnd.test(line)) rawEnd = null;
    } else {
      const cuttable = previousBlank && /^\S/.test(line) && !LIST_ITEM.test(line);
      if (cuttable && at - pieceStart >= wanted) {
        count++;
        yield text.slice(pieceStart, at);
        pieceStart = at;
      }
      const opening = FENCE.exec(line);
      if (opening && !(opening[1][0] === "`" && line.slice(opening[0].length).includes("`"))) fence = opening[1];
      else rawEnd = rawBlockEnd(line);
    }
    previousBlank = line.trim() === "";
    at = end + 1;
  }
  if (pieceStart < text.length || count === 0) yield text.slice(pieceStart);
}
