// Greedy word wrapping with a line limit; the last line ends in "…" when text is left over.
import { ELLIPSIS, truncateWithEllipsis, type Measure } from "./measure";

export function wrapLines(measure: Measure, text: string, width: number, maxLines: number): string[] {
  const limit = Math.max(1, Math.floor(maxLines));
  const lines: string[] = [];
  const full = (): string[] => {
    lines[lines.length - 1] = truncateWithEllipsis(measure, lines[lines.length - 1], width) ?? ELLIPSIS;
    return lines;
  };
  for (const part of text.split("\n")) {
    if (lines.length === limit) return full();
    const words = part.split(/\s+/).filter((w) => w !== "");
    let line = "";
    for (const word of words) {
      const candidate = line === "" ? word : `${line} ${word}`;
      if (line !== "" && measure(candidate) > width) {
        lines.push(line);
        if (lines.length === limit) return full();
        line = word;
      } else {
        line = candidate;
      }
    }
    lines.push(line);
  }
  return lines;
}
