// Selector lists read as text, as far as the build's checks and rewrites of stylesheets need.

/** Splits `text` at top level (outside parentheses and brackets, not escaped) where `at` holds. */
export function splitTopLevel(text: string, at: (char: string) => boolean): string[] {
  const parts: string[] = [];
  let depth = 0;
  let current = "";
  for (let i = 0; i < text.length; i++) {
    const char = text[i]!;
    if (char === "\\") {
      current += char + (text[i + 1] ?? "");
      i++;
      continue;
    }
    if (char === "(" || char === "[") depth++;
    else if (char === ")" || char === "]") depth--;
    if (depth === 0 && at(char)) {
      parts.push(current);
      current = "";
    } else current += char;
  }
  parts.push(current);
  return parts;
}

/** The complex selectors of a selector list. */
export function selectorsOf(list: string): string[] {
  return splitTopLevel(list, (char) => char === ",").map((selector) => selector.trim()).filter(Boolean);
}

export interface RulePrelude {
  /** The selector list, trimmed. */
  text: string;
  /** Where the trimmed list starts in the stylesheet, and where its rule's `{` is. */
  start: number;
  end: number;
}

/** The selector lists of a stylesheet's style rules (at-rules' preludes left out), comments aside. */
export function* rulePreludes(css: string): Generator<RulePrelude> {
  // Comments are blanked in a copy of the same length, so a prelude's place is the same in both.
  const plain = css.replace(/\/\*[\s\S]*?\*\//g, (comment) => " ".repeat(comment.length));
  for (const match of plain.matchAll(/([^{};]+)\{/g)) {
    const raw = match[1]!;
    const text = raw.trim();
    if (text === "" || text.startsWith("@")) continue;
    const start = match.index + raw.length - raw.trimStart().length;
    yield { text, start, end: match.index + raw.length };
  }
}
