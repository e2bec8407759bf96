// Blocks the editor cannot show (raw HTML, HTML comments, footnote definitions, reference link
// definitions, a front-matter-like block at the top of the body) are kept as they were written:
// one atomic block that shows its source and writes it back unchanged.
import { Node, mergeAttributes } from "@tiptap/core";
import type { RendererObject, Tokens } from "marked";
import type TurndownService from "turndown";
import { escapeHtml } from "./escapeHtml";
import { restoreActiveSlots, type MarkdownSlots } from "./markdownSlots";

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

/** Sets a front-matter-like block at the top of the body aside, as a block kept as written. */
export function slotFrontMatterLike(text: string, slots: MarkdownSlots): string {
  const lead = /^(?:[ \t]*\n)*/.exec(text)?.[0] ?? "";
  const length = frontMatterLikeLength(text.slice(lead.length));
  if (length === 0) return text;
  const source = text.slice(lead.length, lead.length + length);
  return lead + slots.add(verbatimBlockHtml(slots.restore(source)), source) + text.slice(lead.length + length);
}

/** The converter's rules for raw HTML blocks, reference definitions and footnote definitions. */
export const verbatimBlockReading: RendererObject = {
  html(token: Tokens.HTML | Tokens.Tag) {
    if (!("block" in token && token.block)) return false;
    return verbatimBlockHtml(restoreActiveSlots(token.raw));
  },
  def(token: Tokens.Def) {
    return verbatimBlockHtml(token.raw);
  },
  paragraph(token: Tokens.Paragraph) {
    if (isFootnoteDefinition(token.raw)) return verbatimBlockHtml(token.raw);
    return false;
  },
};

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
