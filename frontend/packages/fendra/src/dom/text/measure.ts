// Width of a text in one font, as the fitting routines ask for it many times in a row.
export type Measure = (text: string) => number;

export const ELLIPSIS = "…";

/** The text when it fits `width`, else `truncateWithEllipsis`. */
export function ellipsize(measure: Measure, text: string, width: number): string | undefined {
  return measure(text) <= width ? text : truncateWithEllipsis(measure, text, width);
}

/**
 * The longest prefix of the text whose width plus that of "…" fits, without trailing blanks,
 * followed by "…"; undefined when not even "…" fits. Found by bisection over the prefix length:
 * a long label would otherwise cost one measurement per character.
 */
export function truncateWithEllipsis(measure: Measure, text: string, width: number): string | undefined {
  const tail = measure(ELLIPSIS);
  if (tail > width) return undefined;
  const chars = Array.from(text);
  let fits = 0;
  let fails = chars.length + 1;
  while (fails - fits > 1) {
    const mid = (fits + fails) >> 1;
    if (measure(chars.slice(0, mid).join("")) + tail <= width) fits = mid;
    else fails = mid;
  }
  return chars.slice(0, fits).join("").trimEnd() + ELLIPSIS;
}
