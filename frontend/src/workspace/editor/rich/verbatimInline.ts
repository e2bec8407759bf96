// Inline pieces the editor cannot show (raw HTML tags other than underline, images the editor
// refuses to load) are kept as written: one atomic inline node showing its source.
import { Node, mergeAttributes } from "@tiptap/core";
import type TurndownService from "turndown";
import { escapeHtml } from "./escapeHtml";

export const VERBATIM_INLINE = "verbatimInline";

export function verbatimInlineHtml(source: string): string {
  return `<span data-verbatim-inline="" data-source="${escapeHtml(source)}">${escapeHtml(source)}</span>`;
}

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
