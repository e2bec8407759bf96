// Bullet and ordered lists. A list remembers whether it was tight (no empty lines between its
// items), so "- a\n- b" is written back as it was and not spread over empty lines, and how its
// items were marked ("* ", "-   ", "1) "), so a changed list keeps its bullets.
import { Extension } from "@tiptap/core";
import { Renderer, type RendererObject, type Tokens } from "marked";
import type TurndownService from "turndown";
import { hintAttribute, withHints, writingContext } from "./markdownHints";
import { listMarkerOf } from "./pageStyle";

export const listTightness = Extension.create({
  name: "listTightness",
  addGlobalAttributes() {
    return [
      {
        types: ["bulletList", "orderedList", "taskList"],
        attributes: {
          tight: {
            default: true,
            parseHTML: (element) => element.getAttribute("data-tight") !== "false",
            renderHTML: (attributes) => ({ "data-tight": attributes.tight ? "true" : "false" }),
          },
          mdMarker: hintAttribute("mdMarker", "data-md-marker"),
          mdNumbering: hintAttribute("mdNumbering", "data-md-numbering"),
        },
      },
    ];
  },
});

/**
 * How a list's items are marked: the bullet (or an ordered item's delimiter) with the blanks after
 * it, and whether every item of an ordered list carries the same number ("1." on every line).
 */
export function listHints(token: Tokens.List): Record<string, string | null> {
  const markers = token.items.map((item) => listMarkerOf(item.raw));
  const first = markers[0];
  if (!first) return {};
  const same = first.number !== null && markers.length > 1 && markers.every((marker) => marker?.number === first.number);
  return {
    "data-md-marker": (first.bullet || first.delimiter) + first.blanks,
    "data-md-numbering": same ? "same" : null,
  };
}

/** The converter's rule for lists: how the items were marked goes with the list. */
export const listReading: RendererObject = {
  list(token: Tokens.List) {
    return withHints(Renderer.prototype.list.call(this, token), listHints(token));
  },
};

/** The marker of a bullet item of `list` (its own, or the page's). */
export function bulletMarker(list: Element | null): string {
  const marker = list?.getAttribute("data-md-marker");
  return marker && /^[*+-]/.test(marker) ? marker : writingContext().style.bullet;
}

/** Marks each list of the converter's output tight or loose: loose items hold paragraphs. */
export function markListTightness(root: ParentNode): void {
  for (const list of Array.from(root.querySelectorAll("ul, ol"))) {
    const loose = Array.from(list.children).some(
      (item) => item.tagName === "LI" && Array.from(item.children).some((child) => child.tagName === "P"),
    );
    list.setAttribute("data-tight", loose ? "false" : "true");
  }
}

/**
 * Text between the converter's elements that is only line breaks and indentation. Not `trim()`:
 * a no-break space (`&nbsp;`) is text the page shows.
 */
const isLayoutSpace = (node: Node) => node.nodeType === 3 && /^[ \t\n\r\f]*$/.test(node.textContent ?? "");

/**
 * An item that starts with a block other than a paragraph ("- ```", "- * * *") gets an empty
 * first paragraph: the editor's items always start with one, and without it the block would be
 * moved out of the item and the list split in two.
 */
export function openItemsWithParagraph(root: ParentNode): void {
  for (const item of Array.from(root.querySelectorAll("li"))) {
    const first = Array.from(item.childNodes).find((n) => !isLayoutSpace(n));
    if (first && first.nodeType === 1 && BLOCK_TAGS.has((first as Element).tagName) && (first as Element).tagName !== "P") {
      item.insertBefore(item.ownerDocument.createElement("p"), first);
    }
  }
}

const BLOCK_TAGS = new Set(["P", "UL", "OL", "PRE", "BLOCKQUOTE", "H1", "H2", "H3", "H4", "H5", "H6", "TABLE", "DIV", "HR"]);

export type ElementToMarkdown = (element: HTMLElement) => string;

/**
 * The Markdown of a list item's blocks, not yet indented. In a tight list the blocks follow one
 * another line by line; in a loose one they are apart by an empty line (as the converter wrote
 * them in `content`).
 */
export function itemBody(blocks: ParentNode, tight: boolean, content: string, convert: ElementToMarkdown): string {
  const nodes = Array.from(blocks.childNodes).filter((n) => !isLayoutSpace(n));
  const allBlocks = nodes.every((n) => n.nodeType === 1 && BLOCK_TAGS.has((n as Element).tagName));
  if (!tight || !allBlocks) return content.replace(/^\n+/, "").replace(/\n+$/, "");
  return nodes
    .map((n) => {
      const holder = n.ownerDocument!.createElement("div");
      holder.appendChild(n.cloneNode(true));
      return convert(holder);
    })
    .filter((text) => text !== "")
    .join("\n");
}

/** An item: its marker, then its body with every further non-empty line under the first. */
export function listItemText(marker: string, body: string, indent: number, looseGap: boolean): string {
  const indented = body.replace(/\n(?=[^\n])/g, `\n${" ".repeat(indent)}`);
  return `${marker}${indented}\n${looseGap ? "\n" : ""}`;
}

export function isTightList(list: Node | null): boolean {
  if (!list || (list as HTMLElement).getAttribute?.("data-tight") === "false") return false;
  // A paragraph after another block of an item needs an empty line before it, which makes the
  // list loose.
  for (const item of Array.from((list as Element).children ?? [])) {
    if (item.tagName !== "LI") continue;
    const holder = Array.from(item.children).find((child) => child.tagName === "DIV") ?? item;
    const blocks = Array.from(holder.children).filter((child) => child.tagName !== "LABEL");
    if (blocks.some((block, i) => i > 0 && block.tagName === "P")) return false;
  }
  return true;
}

function nextItem(node: Node): Element | null {
  let next = node.nextSibling;
  while (next && next.nodeName !== "LI") next = next.nextSibling;
  return next as Element | null;
}

export function listRules(convert: ElementToMarkdown): Record<string, TurndownService.Rule> {
  return {
    list: {
      filter: (node) =>
        (node.nodeName === "UL" || node.nodeName === "OL") && (node as HTMLElement).getAttribute("data-type") !== "taskList",
      replacement: (content, node) => {
        const parent = node.parentNode;
        if (parent?.nodeName === "LI" && (parent as Element).lastElementChild === node) return `\n${content}`;
        return `\n\n${content}\n\n`;
      },
    },
    listItem: {
      filter: (node) => node.nodeName === "LI" && (node as HTMLElement).getAttribute("data-type") !== "taskItem",
      replacement: (content, node) => {
        const list = node.parentNode as HTMLElement | null;
        const tight = isTightList(list);
        let marker = bulletMarker(list);
        if (list?.nodeName === "OL") {
          const start = Number(list.getAttribute("start") ?? "1");
          const first = Number.isFinite(start) ? start : 1;
          const index = Array.from(list.children).filter((c) => c.tagName === "LI").indexOf(node as Element);
          const hint = list.getAttribute("data-md-marker");
          const delimiter = hint && /^[.)]/.test(hint) ? hint : writingContext().style.ordered;
          marker = `${list.getAttribute("data-md-numbering") === "same" ? first : first + index}${delimiter}`;
        }
        const body = itemBody(node, tight, content, convert);
        return listItemText(marker, body, marker.length, !tight && !!nextItem(node));
      },
    },
  };
}
