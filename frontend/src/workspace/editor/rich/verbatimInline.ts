// Inline pieces the editor cannot show (raw HTML tags other than underline, images the editor
// refuses to load) are kept as written: one atomic inline node showing its source.
import { Node, mergeAttributes } from "@tiptap/core";
import type { RendererObject, Tokens } from "marked";
import type TurndownService from "turndown";
import { escapeHtml } from "./escapeHtml";

export const VERBATIM_INLINE = "verbatimInline";

export function verbatimInlineHtml(source: string): string {
  return `<span data-verbatim-inline="" data-source="${escapeHtml(source)}">${escapeHtml(source)}</span>`;
}

const UNDERLINE_TAG = /^<\/?u\s*>$/i;

/** The converter's rule for inline HTML: an underline tag is the editor's underline, the rest is kept. */
export const verbatimInlineReading: RendererObject = {
  html(token: Tokens.HTML | Tokens.Tag) {
    if ("block" in token && token.block) return false;
    if (UNDERLINE_TAG.test(token.text)) return token.text;
    return verbatimInlineHtml(token.raw);
  },
};

export const VerbatimInline = Node.create({
  name: VERBATIM_INLINE,
  group: "inline",
  inline: true,
  atom: true,
  selectable: true,

  addAttributes() {
    return {
      source: {
        default: "",
        parseHTML: (element) => element.getAttribute("data-source") ?? element.textContent ?? "",
        renderHTML: (attributes) => ({ "data-source": attributes.source }),
      },
    };
  },

  parseHTML() {
    return [{ tag: "span[data-verbatim-inline]", priority: 100 }];
  },

  renderHTML({ node, HTMLAttributes }) {
    return [
      "span",
      mergeAttributes(HTMLAttributes, { "data-verbatim-inline": "", class: "verbatim-inline" }),
      String(node.attrs.source ?? ""),
    ];
  },
});

export const verbatimInlineRules: Record<string, TurndownService.Rule> = {
  verbatimInline: {
    filter: (node) => node.nodeName === "SPAN" && (node as HTMLElement).hasAttribute("data-verbatim-inline"),
    replacement: (_content, node) => (node as HTMLElement).getAttribute("data-source") ?? "",
  },
};
