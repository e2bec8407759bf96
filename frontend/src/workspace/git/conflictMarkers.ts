// Conflict regions and marker lines as git writes them into a page. The merge banner counts the
// regions of the text on screen, whichever view shows it, so the count never lags behind an
// editor that has not reported yet; a page is only staged once no marker line is left.
import { shortList } from "./listText";

const OPENING = "<<<<<<<";
const SEPARATOR = "=======";
const CLOSING = ">>>>>>>";

function linesOf(text: string): string[] {
  return text.split("\n");
}

/**
 * The number of complete regions: an opening line, the first separator line after it, the first
 * closing line after that. A region never reaches past its own closing line.
 */
export function countConflictRegions(text: string): number {
  const lines = linesOf(text);
  let count = 0;
  let i = 0;
  while (i < lines.length) {
    if (!lines[i].startsWith(OPENING)) {
      i += 1;
      continue;
    }
    const separator = lines.findIndex((line, at) => at > i && line.startsWith(SEPARATOR));
    const closing = separator < 0 ? -1 : lines.findIndex((line, at) => at > separator && line.startsWith(CLOSING));
    if (closing < 0) {
      i += 1;
      continue;
    }
    count += 1;
    i = closing + 1;
  }
  return count;
}

export interface MarkerLine {
  /** 1-based. */
  line: number;
  marker: string;
}

/**
 * Every line that is still a conflict marker: opening and closing lines anywhere, separator
 * lines only after an opening line (a lone "=======" is a Markdown heading underline).
 */
export function conflictMarkerLines(text: string): MarkerLine[] {
  const found: MarkerLine[] = [];
  let open = false;
  linesOf(text).forEach((line, index) => {
    if (line.startsWith(OPENING)) {
      open = true;
      found.push({ line: index + 1, marker: OPENING });
    } else if (line.startsWith(CLOSING)) {
      open = false;
      found.push({ line: index + 1, marker: CLOSING });
    } else if (open && line.startsWith(SEPARATOR)) {
      found.push({ line: index + 1, marker: SEPARATOR });
    }
  });
  return found;
}

/** Why a page cannot be marked resolved yet, or null when it holds no marker. */
export function unresolvedMarkersText(path: string, text: string): string | null {
  const markers = conflictMarkerLines(text);
  if (markers.length === 0) return null;
  const where = markers.map(({ line, marker }) => `${marker} on line ${line}`);
  return `${path} still has conflict markers: ${shortList(where)}`;
}
