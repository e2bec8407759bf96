// A line break inside a paragraph that Markdown shows as a space. Kept as a node of its own, so a
// paragraph written over several lines is written back over the same lines, not joined into one.
import { Node } from "@tiptap/core";
import type { RendererObject, Tokens } from "marked";
import type TurndownService from "turndown";

export const SOFT_BREAK = "softBreak";

export const SOFT_BREAK_HTML = '<span data-soft-break=""> </span>';

/** Like escapeHtml, but an entity the converter left in the text stays an entity. */
function escapeText(text: string): string {
  return text.replace(/&(?!#?\w+;)|[<>"]/g, (c) => (c === "&" ? "&amp;" : c === "<" ? "&lt;" : c === ">" ? "&gt;" : "&quot;"));
}

/** The converter's rule for text: a line end inside a paragraph is a soft break. */
export const softBreakReading: RendererObject = {
  text(token: Tokens.Text | Tokens.Escape) {
    if ("tokens" in token && token.tokens) return false;
    const text = "escaped" in token && token.escaped ? token.text : escapeText(token.text);
    return text.replace(/ *\n */g, SOFT_BREAK_HTML);
  },
};

export const SoftBreak = Node.create({
  name: SOFT_BREAK,
  group: "inline",
  inline: true,
  selectable: false,
  atom: true,

  parseHTML() {
    return [{ tag: "span[data-soft-break]", priority: 100 }];
  },

  renderHTML() {
    return ["span", { "data-soft-break": "" }, " "];
  },

  renderText() {
    return " ";
  },
});

export const softBreakRules: Record<string, TurndownService.Rule> = {
  softBreak: {
    filter: (node) => node.nodeName === "SPAN" && (node as HTMLElement).hasAttribute("data-soft-break"),
    replacement: () => "\n",
  },
};
