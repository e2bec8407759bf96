// The conflict block: one git conflict region of a page, shown with both sides until the user
// picks what to keep. Its schema, its HTML form, how regions enter the editor and how an
// unresolved block is written back to Markdown.
import { Node, mergeAttributes } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { ReactNodeViewRenderer } from "@tiptap/react";
import type TurndownService from "turndown";
import { conflictSource, findConflictRegions, type ConflictRegion } from "../../conflicts";
import { ConflictBlockView } from "./ConflictBlockView";
import { escapeHtml } from "./escapeHtml";
import type { MarkdownSlots } from "./markdownSlots";
import { CONFLICT_BLOCK } from "./settleConflictBlock";

/**
 * The block's HTML. The region's own text travels in "data-source", so the marker lines (with
 * their branch names) and sides with leading or trailing empty lines come back exactly; the two
 * `pre` elements are for anything that reads the HTML without that attribute.
 */
export function conflictBlockHtml(ours: string, theirs: string, source: string): string {
  return (
    `<div data-conflict-block="" data-source="${escapeHtml(source)}">` +
    `<pre data-conflict-ours="">${escapeHtml(ours)}\n</pre>` +
    `<pre data-conflict-theirs="">${escapeHtml(theirs)}\n</pre></div>`
  );
}

/** Swaps every conflict region of `markdown` for a placeholder of its block; answers the text. */
export function slotConflictRegions(markdown: string, slots: MarkdownSlots): string {
  const regions = findConflictRegions(markdown);
  if (regions.length === 0) return markdown;
  let out = "";
  let at = 0;
  for (const region of regions) {
    out += markdown.slice(at, region.start) + slots.add(regionHtml(region), region.source);
    at = region.end;
  }
  return out + markdown.slice(at);
}

function regionHtml(region: ConflictRegion): string {
  return conflictBlockHtml(region.ours, region.theirs, region.source);
}

function sideText(element: HTMLElement, selector: string): string {
  const side = element.querySelector(selector);
  return side ? (side.textContent ?? "").replace(/\n$/, "") : "";
}

function regionOf(element: HTMLElement): ConflictRegion | undefined {
  const source = element.getAttribute("data-source");
  return source === null ? undefined : findConflictRegions(source)[0];
}

export const ConflictBlock = Node.create({
  name: CONFLICT_BLOCK,
  group: "block",
  atom: true,
  defining: true,
  selectable: true,
  draggable: false,

  addAttributes() {
    return {
      ours: {
        default: "",
        parseHTML: (element) => regionOf(element)?.ours ?? sideText(element, "[data-conflict-ours]"),
        renderHTML: () => ({}),
      },
      theirs: {
        default: "",
        parseHTML: (element) => regionOf(element)?.theirs ?? sideText(element, "[data-conflict-theirs]"),
        renderHTML: () => ({}),
      },
      source: {
        default: null,
        parseHTML: (element) => (regionOf(element) ? element.getAttribute("data-source") : null),
        renderHTML: () => ({}),
      },
    };
  },

  parseHTML() {
    return [{ tag: "div[data-conflict-block]", priority: 100 }];
  },

  renderHTML({ node, HTMLAttributes }) {
    const ours = String(node.attrs.ours ?? "");
    const theirs = String(node.attrs.theirs ?? "");
    const source = (node.attrs.source as string | null) ?? conflictSource(ours, theirs);
    return [
      "div",
      mergeAttributes(HTMLAttributes, { "data-conflict-block": "", "data-source": source }),
      ["pre", { "data-conflict-ours": "" }, `${ours}\n`],
      ["pre", { "data-conflict-theirs": "" }, `${theirs}\n`],
    ];
  },

  addNodeView() {
    return ReactNodeViewRenderer(ConflictBlockView);
  },
});

/** How many conflict blocks `node` holds, itself included. */
export function countConflictBlocks(node: PMNode): number {
  if (node.type.name === CONFLICT_BLOCK) return 1;
  if (node.isTextblock || node.isLeaf) return 0;
  let count = 0;
  node.forEach((child) => {
    count += countConflictBlocks(child);
  });
  return count;
}

/** An unresolved block is written as its region: marker lines and both sides as they were. */
export const conflictBlockRules: Record<string, TurndownService.Rule> = {
  conflictBlock: {
    filter: (node) => node.nodeName === "DIV" && (node as HTMLElement).hasAttribute("data-conflict-block"),
    replacement: (_content, node) => {
      const element = node as HTMLElement;
      const source =
        element.getAttribute("data-source") ??
        conflictSource(sideText(element, "[data-conflict-ours]"), sideText(element, "[data-conflict-theirs]"));
      return `\n\n${source}\n\n`;
    },
  },
};
