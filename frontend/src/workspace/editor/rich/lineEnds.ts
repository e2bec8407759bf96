// A page's line ends. The Markdown converter reads every "\r\n" and lone "\r" as "\n"; the page
// keeps its own, so the offsets the converter reports are mapped back to the page's bytes, and
// text the editor writes anew takes the page's line end.

export type LineEnd = "\n" | "\r\n";

export interface LfText {
  /** The text with every line end written "\n". */
  text: string;
  /** The offset in the original text of an offset in `text`. */
  toSource(offset: number): number;
}

export function withLfLineEnds(source: string): LfText {
  if (!source.includes("\r")) return { text: source, toSource: (offset) => offset };
  // Offsets (in the "\n" text) of every line feed that had a carriage return before it.
  const dropped: number[] = [];
  let text = "";
  let from = 0;
  for (let i = 0; i < source.length; i++) {
    if (source[i] !== "\r") continue;
    text += source.slice(from, i);
    if (source[i + 1] === "\n") {
      dropped.push(text.length);
      from = i + 1;
    } else {
      text += "\n";
      from = i + 1;
    }
  }
  text += source.slice(from);
  return {
    text,
    toSource(offset) {
      // Carriage returns dropped before this offset; a line feed at the offset itself keeps its
      // carriage return on the far side, so a range that ends before a line end excludes both.
      let low = 0;
      let high = dropped.length;
      while (low < high) {
        const middle = (low + high) >> 1;
        if (dropped[middle] < offset) low = middle + 1;
        else high = middle;
      }
      return offset + low;
    },
  };
}

/** The line end most lines of `text` end with ("\n" when it has none). */
export function lineEndOf(text: string): LineEnd {
  let crlf = 0;
  let lf = 0;
  for (let i = text.indexOf("\n"); i !== -1; i = text.indexOf("\n", i + 1)) {
    if (text[i - 1] === "\r") crlf++;
    else lf++;
  }
  return crlf > lf ? "\r\n" : "\n";
}

/** `text` (written with "\n") with `lineEnd` at every line end. */
export function withLineEnd(text: string, lineEnd: LineEnd): string {
  return lineEnd === "\n" ? text : text.replace(/\r?\n/g, lineEnd);
}
