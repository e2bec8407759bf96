// The rich editor writes a line break in a table cell as "<br>", since a cell is one line of the
// table. Raw HTML is otherwise shown as text; this marks exactly that tag, in a cell's own run of
// inline text, to be drawn as the line break it stands for.
import type { Token, Tokens } from "marked";

/** An inline HTML token that is a table cell's line break. */
export type CellBreak = Tokens.Tag & { cellBreak?: true };

/** Whether `raw` is a line-break tag as a cell holds one: "<br>", "<br/>", "<BR />", no attributes. */
export function isCellBreakTag(raw: string): boolean {
  return /^<br\s*\/?>$/i.test(raw);
}

/** Marks the line breaks of every table cell in `tokens`, in lists and quotes too. */
export function markCellBreaks(tokens: readonly Token[]): void {
  for (const token of tokens) {
    if (token.type === "table") {
      const table = token as Tokens.Table;
      for (const cell of [...table.header, ...table.rows.flat()]) {
        for (const inline of cell.tokens) if (inline.type === "html" && isCellBreakTag(inline.raw)) (inline as CellBreak).cellBreak = true;
      }
    } else if (token.type === "list") {
      for (const item of (token as Tokens.List).items) markCellBreaks(item.tokens);
    } else if (token.type === "blockquote") {
      markCellBreaks((token as Tokens.Blockquote).tokens);
    }
  }
}
