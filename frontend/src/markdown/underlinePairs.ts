// The rich editor writes underlined text as <u>…</u>. Raw HTML is otherwise shown as text, so the
// reading view would show those tags; this marks exactly that pair, on one level of one run of
// inline text, as real tags and leaves every other tag as text.
import type { Token, Tokens } from "marked";

/** An inline HTML token that is one half of a <u>…</u> pair. */
export type PairedTag = Tokens.Tag & { underline?: true };

const isTag = (token: Token, tag: string) => token.type === "html" && token.text.toLowerCase() === tag;

function markRun(tokens: Token[]): void {
  for (let i = 0; i < tokens.length; i++) {
    if (!isTag(tokens[i], "<u>")) continue;
    const close = tokens.findIndex((token, j) => j > i && isTag(token, "</u>"));
    if (close === -1) continue;
    (tokens[i] as PairedTag).underline = true;
    (tokens[close] as PairedTag).underline = true;
    // What lies between is the underlined text; a tag in there stays text.
    i = close;
  }
}

/** Marks the <u>…</u> pairs of every inline run in `tokens`, at any depth. */
export function markUnderlinePairs(tokens: readonly Token[]): void {
  for (const token of tokens) {
    if (token.type === "list") {
      for (const item of (token as Tokens.List).items) markUnderlinePairs(item.tokens);
      continue;
    }
    if (token.type === "table") {
      const table = token as Tokens.Table;
      for (const cell of table.header) markAll(cell.tokens);
      for (const row of table.rows) for (const cell of row) markAll(cell.tokens);
      continue;
    }
    const children = (token as { tokens?: Token[] }).tokens;
    if (children) markAll(children);
  }
}

function markAll(tokens: Token[]): void {
  markRun(tokens);
  markUnderlinePairs(tokens);
}
