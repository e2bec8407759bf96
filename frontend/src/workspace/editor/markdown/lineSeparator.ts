// A page keeps its own line ends. The editor splits lines at the page's separator only, so a
// CRLF page reads and writes CRLF; a page that mixes both keeps the minority's line ends as
// characters of their lines, byte for byte.

export type LineSeparator = "\n" | "\r\n";

/** The separator most of the page's lines end with; LF for a page with one line. */
export function lineSeparatorOf(text: string): LineSeparator {
  let crlf = 0;
  let lf = 0;
  for (let at = text.indexOf("\n"); at !== -1; at = text.indexOf("\n", at + 1)) {
    if (at > 0 && text.charCodeAt(at - 1) === 13) crlf++;
    else lf++;
  }
  return crlf > lf ? "\r\n" : "\n";
}

/** Text that comes in from outside the page (pasted, dropped) with the page's line ends. */
export function withLineEnds(text: string, separator: LineSeparator): string {
  return text.replace(/\r\n|\r|\n/g, separator);
}
