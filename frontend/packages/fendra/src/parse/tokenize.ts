// Cutting one trimmed line into tokens. The reader and the linter share this so they can never
// disagree about where a string ends.

export interface Token {
  /** Quotes removed, escapes resolved. */
  value: string;
  /** The token began with a double quote. */
  quoted: boolean;
  /** Offsets of the token's source text within the line. */
  start: number;
  end: number;
  /** False when a quote inside the token was never closed. */
  closed: boolean;
  /** Offset of the quote that was never closed. */
  unclosedAt?: number;
}

const ESCAPES: Readonly<Record<string, string>> = { '"': '"', "\\": "\\", n: "\n", t: "\t" };

export const isSpaceOrTab = (c: string): boolean => c === " " || c === "\t";
export const isWhiteSpace = (c: string): boolean => {
  const code = c.charCodeAt(0);
  if (code === 32 || code === 9) return true;
  // Printable ASCII is never white space; only the rest needs the full test.
  return (code < 33 || code > 126) && /\s/.test(c);
};

/**
 * Splits a line at separators. A token that begins with a quote ends at its closing quote; quotes
 * inside a bare token are removed and their content, blanks included, joined in.
 */
export function tokenizeLine(text: string, isSeparator: (c: string) => boolean = isSpaceOrTab): Token[] {
  const tokens: Token[] = [];
  let i = 0;
  while (i < text.length) {
    if (isSeparator(text[i])) {
      i++;
      continue;
    }
    const start = i;
    const quoted = text[i] === '"';
    let value = "";
    let closed = true;
    let unclosedAt: number | undefined;
    // Runs without escapes are copied whole: a long label would otherwise be built a character
    // at a time.
    const readQuoted = (): void => {
      const open = i;
      i++;
      let run = i;
      while (i < text.length && text[i] !== '"') {
        if (text[i] === "\\" && i + 1 < text.length) {
          const esc = ESCAPES[text[i + 1]];
          value += text.slice(run, i) + (esc ?? text[i] + text[i + 1]);
          i += 2;
          run = i;
        } else {
          i++;
        }
      }
      value += text.slice(run, i);
      if (i < text.length) {
        i++;
      } else {
        closed = false;
        unclosedAt = open;
      }
    };
    if (quoted) {
      readQuoted();
    } else {
      let run = i;
      while (i < text.length && !isSeparator(text[i])) {
        if (text[i] === '"') {
          value += text.slice(run, i);
          readQuoted();
          run = i;
        } else {
          i++;
        }
      }
      value += text.slice(run, i);
    }
    const token: Token = { value, quoted, start, end: i, closed };
    if (unclosedAt !== undefined) token.unclosedAt = unclosedAt;
    tokens.push(token);
  }
  return tokens;
}
