// Git's conflict regions in a page's text. A region starts with a line beginning with seven "<",
// has a separator line beginning with seven "=" and ends with a line beginning with seven ">";
// whatever follows the markers on their lines (branch names, commits) is not part of either side.

export interface ConflictRegion {
  /** Offset of the opening marker line's first character. */
  start: number;
  /** Offset just past the closing marker line (its line feed stays outside the region). */
  end: number;
  /** The first side ("Mine"): the lines between the opening line and the separator. */
  ours: string;
  /** The second side ("Cloud"): the lines between the separator and the closing line. */
  theirs: string;
  /**
   * The sides for which git wrote no line at all (everything deleted there): such a side is
   * nothing, where a side of one empty line is that line.
   */
  noLines: { ours: boolean; theirs: boolean };
  /** The region exactly as it stands in the text, marker lines included. */
  source: string;
}

const OPEN = "<<<<<<<";
const SEPARATOR = "=======";
const CLOSE = ">>>>>>>";

interface Line {
  start: number;
  end: number;
  text: string;
}

function linesOf(text: string): Line[] {
  const lines: Line[] = [];
  let start = 0;
  for (;;) {
    const feed = text.indexOf("\n", start);
    const end = feed === -1 ? text.length : feed;
    lines.push({ start, end, text: text.slice(start, end) });
    if (feed === -1) return lines;
    start = feed + 1;
  }
}

/**
 * Every region from the start of the text on, without overlap. Each side is the shortest text
 * that completes the region, so a region never reaches past its own first closing line; a side
 * may have no line at all (git writes none for a side that deleted everything), which gives an
 * empty side. A marker that is not at a line start, or a region without its separator or closing
 * line, is ordinary text.
 */
export function findConflictRegions(text: string): ConflictRegion[] {
  const lines = linesOf(text);
  const regions: ConflictRegion[] = [];
  for (let open = 0; open < lines.length; open++) {
    if (!lines[open].text.startsWith(OPEN)) continue;
    let separator = -1;
    for (let i = open + 1; i < lines.length; i++) {
      if (lines[i].text.startsWith(SEPARATOR)) {
        separator = i;
        break;
      }
      if (lines[i].text.startsWith(CLOSE)) break;
    }
    if (separator === -1) continue;
    let close = -1;
    for (let i = separator + 1; i < lines.length; i++) {
      if (lines[i].text.startsWith(CLOSE)) {
        close = i;
        break;
      }
    }
    if (close === -1) continue;
    const sideText = (from: number, to: number) =>
      lines
        .slice(from, to)
        .map((line) => line.text)
        .join("\n");
    const start = lines[open].start;
    const end = lines[close].end;
    regions.push({
      start,
      end,
      ours: sideText(open + 1, separator),
      theirs: sideText(separator + 1, close),
      noLines: { ours: separator === open + 1, theirs: close === separator + 1 },
      source: text.slice(start, end),
    });
    open = close;
  }
  return regions;
}

/** The marker lines and sides of a region whose source text is not known any more. */
export function conflictSource(ours: string, theirs: string): string {
  return `${OPEN}\n${ours}\n${SEPARATOR}\n${theirs}\n${CLOSE}`;
}
