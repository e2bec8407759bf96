// Tables in GitHub's pipe form. The first row is the header row; cells keep their inline
// formatting, and a "|" inside a cell is written "\|". A table keeps its column line as written
// ("|:--|--:|", "--- | ---"), so a changed table does not redraw it. A cell is one line, so a line
// break in it is written as "<br>", which is read back as a line break; Enter in a cell makes one.
import { Extension } from "@tiptap/core";
import { TableKit } from "@tiptap/extension-table";
import { Renderer, type RendererObject, type Token, type Tokens } from "marked";
import type TurndownService from "turndown";
import { isCellBreakTag } from "../../../markdown/cellBreaks";
import { hintAttribute, withHints } from "./markdownHints";

const CELLS = new Set(["tableCell", "tableHeader"]);
const ITEMS = new Set(["listItem", "taskItem"]);

export const tableExtensions = [
  TableKit.configure({ table: { resizable: false } }),
  Extension.create({
    name: "tableCellLines",
    // Ahead of the editor's own Enter, which would split the cell's paragraph in two.
    priority: 1000,
    addKeyboardShortcuts() {
      return {
        Enter: ({ editor }) => {
          const { $from } = editor.state.selection;
          for (let depth = $from.depth; depth > 0; depth--) {
            const name = $from.node(depth).type.name;
            if (ITEMS.has(name)) return false;
            if (CELLS.has(name)) return editor.commands.setHardBreak();
          }
          return false;
        },
      };
    },
  }),
  Extension.create({
    name: "tableColumnLine",
    addGlobalAttributes() {
      return [{ types: ["table"], attributes: { mdColumns: hintAttribute("mdColumns", "data-md-columns") } }];
    },
  }),
];

/** A cell's "<br>" is its line break (kept as written), not HTML to show as it stands. */
function withCellBreaks(cell: Tokens.TableCell): Tokens.TableCell {
  const tokens = cell.tokens.map((token): Token => (token.type === "html" && isCellBreakTag(token.raw) ? { type: "br", raw: token.raw } : token));
  return { ...cell, tokens };
}

/** The converter's rule for tables: the column line goes with the table as written. */
export const tableReading: RendererObject = {
  table(token: Tokens.Table) {
    const cells = { ...token, header: token.header.map(withCellBreaks), rows: token.rows.map((row) => row.map(withCellBreaks)) };
    return withHints(Renderer.prototype.table.call(this, cells), { "data-md-columns": token.raw.split("\n")[1]?.trim() ?? null });
  },
};

const BREAK = "\ue000";

/**
 * A copy of `cell` with a mark in place of each line break (and between its paragraphs, which a
 * paste can bring), and the "<br>" each mark stands for.
 */
function withBreakMarks(cell: Element): { cell: Element; breaks: string[] } {
  const copy = cell.cloneNode(true) as Element;
  const breaks: string[] = [];
  for (const element of Array.from(copy.querySelectorAll("br, p"))) {
    if (element.tagName === "P") {
      if (element.previousElementSibling?.tagName !== "P") continue;
      element.prepend(BREAK);
      breaks.push("<br>");
    } else {
      const written = element.getAttribute("data-md-break") ?? "";
      element.replaceWith(BREAK);
      breaks.push(isCellBreakTag(written) ? written : "<br>");
    }
  }
  return { cell: copy, breaks };
}

/** The number of cells of a column line. */
function columnCount(line: string): number {
  return line.trim().replace(/^\|/, "").replace(/\|$/, "").split("|").length;
}

const DELIMITER: Record<string, string> = { left: ":---", center: ":---:", right: "---:" };

function alignOf(cell: Element): string {
  const align = ((cell as HTMLElement).style?.textAlign || cell.getAttribute("align") || "").toLowerCase();
  return DELIMITER[align] ?? "---";
}

/** Rows of `table` in order, whether or not they sit in thead/tbody. */
function rowsOf(table: Element): Element[] {
  return Array.from(table.querySelectorAll("tr")).filter((row) => row.closest("table") === table);
}

function cellsOf(row: Element): Element[] {
  const cells: Element[] = [];
  for (const cell of Array.from(row.children)) {
    if (cell.tagName !== "TD" && cell.tagName !== "TH") continue;
    const span = Math.max(1, Number(cell.getAttribute("colspan") ?? "1") || 1);
    cells.push(cell);
    // A merged cell has no pipe form: it is written as itself and empty cells after it.
    for (let i = 1; i < span; i++) cells.push(row.ownerDocument.createElement("td"));
  }
  return cells;
}

/** The table rule needs the converter itself, to write each cell's inline Markdown. */
export function tableRules(cellMarkdown: (cell: Element) => string): Record<string, TurndownService.Rule> {
  const line = (cells: string[]) => `| ${cells.join(" | ")} |`;
  const cellText = (cell: Element) => {
    const marked = withBreakMarks(cell);
    let next = 0;
    return (
      cellMarkdown(marked.cell)
        .replace(/\s*\n+\s*/g, " ")
        // Text escapes its "|" already; code does not.
        .replace(/(?<!\\)\|/g, "\\|")
        .trim()
        .replace(/[ \t]*\ue000[ \t]*/g, () => marked.breaks[next++] ?? "<br>")
    );
  };
  return {
    table: {
      filter: "table",
      replacement: (_content, node) => {
        const rows = rowsOf(node as Element);
        if (rows.length === 0) return "";
        const header = cellsOf(rows[0]);
        const written = (node as HTMLElement).getAttribute("data-md-columns");
        const columns = written && columnCount(written) === header.length ? written : line(header.map(alignOf));
        const out = [line(header.map(cellText)), columns];
        for (const row of rows.slice(1)) out.push(line(cellsOf(row).map(cellText)));
        return `\n\n${out.join("\n")}\n\n`;
      },
    },
  };
}
