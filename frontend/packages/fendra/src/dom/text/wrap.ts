// Greedy word wrapping with a line limit; the last line ends in "…" when text is left over.
import { ELLIPSIS, truncateWithEllipsis, type Measure } from "./measure";

/**
 * A line's width is the sum of its words' widths and the blanks between them, each word measured
 * once: measuring the whole growing line for every word would cost the square of its length.
 */
export function wrapLines(measure: Measure, text: string, width: number, maxLines: number): string[] {
  const limit = Math.max(1, Math.floor(maxLines));
  const lines: string[] = [];
  const widths = new Map<string, number>();
  const widthOf = (word: string): number => {
    let w = widths.get(word);
    if (w === undefined) {
      w = measure(word);
      widths.set(word, w);
    }
    return w;
  };
  let blank: number | undefined;
  const full = (): string[] => {
    lines[lines.length - 1] = truncateWithEllipsis(measure, lines[lines.length - 1], width) ?? ELLIPSIS;
    return lines;
  };
  for (const part of text.split("\n")) {
    if (lines.length === limit) return full();
    const words = part.split(/\s+/).filter((w) => w !== "");
    let line = "";
    let lineWidth = 0;
    for (const word of words) {
      const wordWidth = widthOf(word);
      if (line === "") {
        line = word;
        lineWidth = wordWidth;
        continue;
      }
      blank ??= measure(" ");
      const grown = lineWidth + blank + wordWidth;
      if (grown > width) {
        lines.push(line);
        if (lines.length === limit) return full();
        line = word;
        lineWidth = wordWidth;
      } else {
        line += " " + word;
        lineWidth = grown;
      }
    }
    lines.push(line);
  }
  return lines;
}
