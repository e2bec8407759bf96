// Blocks the editor cannot show (raw HTML, HTML comments, footnote definitions, reference link
// definitions, a front-matter-like block at the top of the body) are kept as they were written:
// one atomic block that shows its source and writes it back unchanged.
import { Node, mergeAttributes } from "@tiptap/core";
import type TurndownService from "turndown";
import { escapeHtml } from "./escapeHtml";

export const VERBATIM_BLOCK = "verbatimBlock";

export function verbatimBlockHtml(source: string): string {
  const text = source.replace(/\n+$/, "");
  return `<div data-verbatim-block="" data-source="${escapeHtml(text)}"><pre>${escapeHtml(text)}\n</pre></div>`;
}

/** A footnote definition: "[^label]:" at the start of a block. */
export function isFootnoteDefinition(raw: string): boolean {
  return /^ {0,3}\[\^[^\]\s]+\]:/.test(raw);
}

/**
 * A block at the very top of the body that looks like front matter: a line of three dashes, lines
 * with at least one "name: value", and a closing line of three dashes. Markdown would read it as a
 * rule and a heading; answers its length, or 0.
 */
export function frontMatterLikeLength(body: string): number {
  const match = /^---[ \t]*\n([\s\S]*?)\n---[ \t]*(?=\n|$)/.exec(body);
  if (!match || !/^[A-Za-z0-9_-]+[ \t]*:/m.test(match[1])) return 0;
  return match[0].length;
}

export const VerbatimBlock = Node.create({
  name: VERBATIM_BLOCK,
  group: "block",
  atom: true,
  selectable: true,
  draggable: false,

  addAttributes() {
    return {
      source: {
        default: "",
        parseHTML: (element) =>
          element.getAttribute("data-source") ?? (element.textContent ?? "").replace(/\n$/, ""),
        renderHTML: (attributes) => ({ "data-source": attributes.source }),
      },
    };
  },

  parseHTML() {
    return [{ tag: "div[data-verbatim-block]", priority: 100 }];
  },

  renderHTML({ node, HTMLAttributes }) {
    return [
      "div",
      mergeAttributes(HTMLAttributes, {
        "data-verbatim-block": "",
        class: "verbatim-block",
        title: "Kept as written",
      }),
      ["pre", {}, `${String(node.attrs.source ?? "")}\n`],
    ];
  },
});

export const verbatimBlockRules: Record<string, TurndownService.Rule> = {
  verbatimBlock: {
    filter: (node) => node.nodeName === "DIV" && (node as HTMLElement).hasAttribute("data-verbatim-block"),
    replacement: (_content, node) => `\n\n${(node as HTMLElement).getAttribute("data-source") ?? ""}\n\n`,
  },
};
