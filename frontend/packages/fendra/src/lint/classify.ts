// Lines as the linter sees them: kind, indentation and tokens, without needing a parse.
import { findSketchFences, splitLines } from "../parse/sources";
import { isWhiteSpace, tokenizeLine, type Token } from "../parse/tokenize";

export const LINT_KEYWORDS = ["element", "text", "arrow", "row", "col", "end", "component", "slot"] as const;
export type LintKeyword = (typeof LINT_KEYWORDS)[number];
const KEYWORD_SET: ReadonlySet<string> = new Set(LINT_KEYWORDS);
/** "outside" marks Markdown lines that are not inside a sketch fence. */
export type LineKind = "blank" | "comment" | "unknown" | "outside" | LintKeyword;

export interface ClassifiedLine {
  /** 1-based. */
  line: number;
  raw: string;
  indent: string;
  /** The trimmed rest. */
  text: string;
  kind: LineKind;
  /** Every token of the trimmed text, the keyword included. */
  allTokens: Token[];
  /** The tokens after the keyword. */
  tokens: Token[];
  /** On element lines: the type token, split at its first "#". */
  type?: { token: Token; type: string; name?: string };
  /** Which sketch (fence) the line belongs to; blocks do not run across sketches. */
  segment: number;
}

export interface ClassifiedText {
  lines: ClassifiedLine[];
  /** The text holds sketch fences or was declared Markdown. */
  markdown: boolean;
}

/** Classification by raw line text, reused across fixing passes where most lines stay the same. */
export type ClassifyCache = Map<string, ClassifiedLine>;

function classifyLine(raw: string, line: number, segment: number, cache?: ClassifyCache): ClassifiedLine {
  const known = cache?.get(raw);
  if (known) return { ...known, line, segment };
  const result = classifyFresh(raw, line, segment);
  cache?.set(raw, result);
  return result;
}

function classifyFresh(raw: string, line: number, segment: number): ClassifiedLine {
  const text = raw.trim();
  const indent = raw.slice(0, raw.length - raw.trimStart().length);
  const allTokens = tokenizeLine(text, isWhiteSpace);
  const first = allTokens[0];
  let kind: LineKind;
  if (text === "") kind = "blank";
  else if (text.startsWith("#")) kind = "comment";
  else if (first && !first.quoted && KEYWORD_SET.has(first.value)) kind = first.value as LintKeyword;
  else kind = "unknown";
  const result: ClassifiedLine = { line, raw, indent, text, kind, allTokens, tokens: allTokens.slice(1), segment };
  const typeToken = result.tokens[0];
  if (kind === "element" && typeToken) {
    const hash = typeToken.value.indexOf("#");
    result.type =
      hash < 0
        ? { token: typeToken, type: typeToken.value }
        : { token: typeToken, type: typeToken.value.slice(0, hash), name: typeToken.value.slice(hash + 1) };
  }
  return result;
}

export function classifyText(text: string, markdownOption?: boolean, cache?: ClassifyCache): ClassifiedText {
  const raw = splitLines(text);
  const fences = findSketchFences(raw);
  const markdown = markdownOption ?? fences.length > 0;
  if (!markdown) return { lines: raw.map((r, i) => classifyLine(r, i + 1, 0, cache)), markdown };
  const segmentOf = new Array<number>(raw.length).fill(-1);
  fences.forEach((f, n) => {
    for (let i = f.bodyStart; i < f.bodyEnd; i++) segmentOf[i] = n;
  });
  const lines = raw.map((r, i) => {
    if (segmentOf[i] >= 0) return classifyLine(r, i + 1, segmentOf[i], cache);
    // Prose is never sketch source, whatever word it starts with.
    return { line: i + 1, raw: r, indent: "", text: r.trim(), kind: "outside" as const, allTokens: [], tokens: [], segment: -1 };
  });
  return { lines, markdown };
}

/** Tokens after the keyword up to the first unquoted token holding "=". */
export function positionalSlots(line: ClassifiedLine): Token[] {
  const end = line.tokens.findIndex((t) => !t.quoted && t.value.includes("="));
  return end < 0 ? line.tokens : line.tokens.slice(0, end);
}

/** 1-based column of an offset within the trimmed text. */
export function columnOf(line: ClassifiedLine, offset: number): number {
  return line.indent.length + offset + 1;
}

/** The raw line with a span of the trimmed text replaced. */
export function replaceSpan(line: ClassifiedLine, start: number, end: number, replacement: string): string {
  const at = line.indent.length;
  return line.raw.slice(0, at + start) + replacement + line.raw.slice(at + end);
}
