// A line break inside a paragraph that Markdown shows as a space. Kept as a node of its own, so a
// paragraph written over several lines is written back over the same lines, not joined into one.
import { Node } from "@tiptap/core";
import type TurndownService from "turndown";

export const SOFT_BREAK = "softBreak";

export const SOFT_BREAK_HTML = '<span data-soft-break=""> </span>';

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
