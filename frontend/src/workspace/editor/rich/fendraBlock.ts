// The sketch block: a fenced block of the sketch language ("```fendra" or "```fendra:<name>"),
// kept whole as one atomic node. Its node view is FendraBlockView.
import { Node, mergeAttributes } from "@tiptap/core";
import type { NodeView } from "@tiptap/pm/view";
import { ReactNodeViewRenderer } from "@tiptap/react";
import type TurndownService from "turndown";
import { FendraBlockView } from "./FendraBlockView";
import { leavingSketchEventsAlone } from "./sketchBlockEvents";
import { escapeHtml } from "./escapeHtml";
import type { MarkdownSlots } from "./markdownSlots";

export const FENDRA_BLOCK = "fendraBlock";

/** What a new sketch block starts with. */
export const NEW_SKETCH_CODE = 'element button 40 40 120 36 "Save"';

declare module "@tiptap/core" {
  interface Commands<ReturnType> {
    fendraBlock: {
      /** Inserts a sketch block at the selection. */
      insertFendraBlock: (options?: { code?: string; name?: string | null }) => ReturnType;
    };
  }
}

// The fence line, then the body up to the first line of three backticks that ends its line; a
// fence with no body line at all must not reach into a later fence.
const FENCE = /(^|\n)```fendra(?::([^\n`]*))?\n(?:([\s\S]*?)\n)??```(?=\n|$)/g;

export function fendraBlockHtml(code: string, name: string | null): string {
  return `<pre data-fendra-block="" data-name="${escapeHtml(name ?? "")}"><code>${escapeHtml(code)}\n</code></pre>`;
}

/** Swaps every sketch fence of `markdown` for a placeholder of its block. */
export function slotFendraFences(markdown: string, slots: MarkdownSlots): string {
  return markdown.replace(FENCE, (whole: string, lead: string, rawName: string | undefined, body: string | undefined) => {
    const source = slots.restore(whole.slice(lead.length));
    const name = rawName?.trim() ? rawName.trim() : null;
    return lead + slots.add(fendraBlockHtml(slots.restore(body ?? ""), name), source);
  });
}

function codeOf(element: HTMLElement): string {
  const code = element.querySelector("code");
  return ((code ?? element).textContent ?? "").replace(/\n$/, "");
}

export const FendraBlock = Node.create({
  name: FENDRA_BLOCK,
  group: "block",
  atom: true,
  defining: true,
  selectable: true,
  draggable: false,

  addAttributes() {
    return {
      code: { default: "", parseHTML: (element) => codeOf(element), renderHTML: () => ({}) },
      name: {
        default: null,
        parseHTML: (element) => element.getAttribute("data-name") || null,
        renderHTML: () => ({}),
      },
    };
  },

  parseHTML() {
    return [{ tag: "pre[data-fendra-block]", priority: 100 }];
  },

  renderHTML({ node, HTMLAttributes }) {
    return [
      "pre",
      mergeAttributes(HTMLAttributes, { "data-fendra-block": "", "data-name": node.attrs.name ?? "" }),
      ["code", {}, `${String(node.attrs.code ?? "")}\n`],
    ];
  },

  addCommands() {
    return {
      insertFendraBlock:
        (options = {}) =>
        ({ commands }) =>
          commands.insertContent({
            type: this.name,
            attrs: { code: options.code ?? NEW_SKETCH_CODE, name: options.name ?? null },
          }),
    };
  },

  addNodeView() {
    const render = ReactNodeViewRenderer(FendraBlockView);
    return (props) => leavingSketchEventsAlone(render(props) as NodeView);
  },
});

export const fendraBlockRules: Record<string, TurndownService.Rule> = {
  fendraBlock: {
    filter: (node) => node.nodeName === "PRE" && (node as HTMLElement).hasAttribute("data-fendra-block"),
    replacement: (_content, node) => {
      const element = node as HTMLElement;
      const name = element.getAttribute("data-name");
      const info = name ? `fendra:${name}` : "fendra";
      return `\n\n\`\`\`${info}\n${codeOf(element).replace(/\n+$/, "")}\n\`\`\`\n\n`;
    },
  },
};
