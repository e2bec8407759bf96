// Conflict regions and marker lines as git writes them into a page. The merge banner counts the
// regions of the text on screen, whichever view shows it, so the count never lags behind an
// editor that has not reported yet; a page is only staged once no marker line is left.
import { findConflictRegions } from "../conflicts";
import { shortList } from "./listText";

const OPENING = "<<<<<<<";
const SEPARATOR = "=======";
const CLOSING = ">>>>>>>";

function linesOf(text: string): string[] {
  return text.split("\n");
}

/** The number of complete regions, found by the same rule the rich editor turns into blocks. */
export function countConflictRegions(text: string): number {
  return findConflictRegions(text).length;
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
