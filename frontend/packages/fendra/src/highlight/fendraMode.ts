// The "fendra" syntax mode: a stream tokenizer in the shape the code editor's stream languages
// take, kept free of the editor so it can be tested and reused on its own.

/** The part of the editor's string stream that the tokenizer uses. */
export interface FendraStream {
  eatSpace(): boolean;
  peek(): string | undefined;
  next(): string | undefined | void;
  match(pattern: RegExp, consume?: boolean): unknown;
  skipToEnd(): void;
}

export type FendraTokenStyle = "keyword" | "string" | "number" | "comment" | "propertyName" | "variableName" | "operator";

const KEYWORDS: ReadonlySet<string> = new Set(["element", "text", "arrow", "row", "col", "end", "component", "slot"]);
const NUMBER = /^-?\d+(?:\.\d+)?/;
const WORD = /^[A-Za-z_][A-Za-z0-9_-]*/;

/** Reads one token at the stream's position and names its style (null for unstyled). */
export function fendraToken(stream: FendraStream): FendraTokenStyle | null {
  if (stream.eatSpace()) return null;
  const ch = stream.peek();
  if (ch === "#") {
    stream.skipToEnd();
    return "comment";
  }
  if (ch === '"') {
    stream.next();
    for (let c = stream.next(); c !== undefined && c !== '"'; c = stream.next()) {
      if (c === "\\") stream.next();
    }
    return "string";
  }
  if (stream.match(NUMBER)) return "number";
  const word = stream.match(WORD);
  if (Array.isArray(word)) {
    if (KEYWORDS.has(word[0])) return "keyword";
    return stream.peek() === "=" ? "propertyName" : "variableName";
  }
  stream.next();
  return ch === "=" ? "operator" : null;
}

/** The stream language definition the Markdown editor mounts for fences with the info string "fendra". */
export const fendraStreamParser = {
  name: "fendra",
  token: (stream: FendraStream): FendraTokenStyle | null => fendraToken(stream),
  languageData: { commentTokens: { line: "#" } },
};

class LineStream implements FendraStream {
  pos = 0;
  constructor(private readonly text: string) {}
  eatSpace(): boolean {
    const start = this.pos;
    while (this.pos < this.text.length && /\s/.test(this.text[this.pos])) this.pos++;
    return this.pos > start;
  }
  peek(): string | undefined {
    return this.pos < this.text.length ? this.text[this.pos] : undefined;
  }
  next(): string | undefined {
    return this.pos < this.text.length ? this.text[this.pos++] : undefined;
  }
  match(pattern: RegExp): RegExpMatchArray | null {
    const m = this.text.slice(this.pos).match(pattern);
    if (!m || m.index !== 0) return null;
    this.pos += m[0].length;
    return m;
  }
  skipToEnd(): void {
    this.pos = this.text.length;
  }
}

export interface StyledSpan {
  from: number;
  to: number;
  style: FendraTokenStyle;
}

/** The styled spans of one line. */
export function tokenizeFendraLine(line: string): StyledSpan[] {
  const stream = new LineStream(line);
  const spans: StyledSpan[] = [];
  while (stream.pos < line.length) {
    const from = stream.pos;
    const style = fendraToken(stream);
    if (stream.pos === from) stream.pos++;
    if (style) spans.push({ from, to: stream.pos, style });
  }
  return spans;
}
