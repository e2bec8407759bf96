// The conflict block: one git conflict region of a page, shown with both sides until the user
// picks what to keep. Its schema, its HTML form, how regions enter the editor and how an
// unresolved block is written back to Markdown.
import { Node, mergeAttributes, type Editor } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { ReactNodeViewRenderer } from "@tiptap/react";
import type TurndownService from "turndown";
import { ConflictBlockView } from "./ConflictBlockView";
import { conflictSource, findConflictRegions, type ConflictRegion } from "./conflictRegions";
import { escapeHtml } from "./escapeHtml";
import { withLineEnd, type LineEnd } from "./lineEnds";
import type { MarkdownSlots } from "./markdownSlots";
import { pageWriter } from "./sourceKeeping";

export const CONFLICT_BLOCK = "conflictBlock";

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

/** What takes the place of a conflict block: a side, both sides, or text merged by hand. */
export type KeptText = "ours" | "theirs" | "both" | { merged: string };

/** The sides as "Keep both" joins them: Mine, an empty line, Cloud. */
export function bothSides(ours: string, theirs: string, lineEnd: LineEnd = "\n"): string {
  return `${ours}${lineEnd}${lineEnd}${theirs}`;
}

/**
 * The sides of the block as they stand in the page, line ends included: from the region's own
 * bytes where the page's writer knows them, else from the block's sides.
 */
function sidesOf(node: PMNode, source: string | undefined, lineEnd: LineEnd): { ours: string; theirs: string } {
  const region = source === undefined ? undefined : findConflictRegions(source)[0];
  // A side's lines keep their carriage returns; the one before the next marker line is not the side's.
  if (region) return { ours: region.ours.replace(/\r$/, ""), theirs: region.theirs.replace(/\r$/, "") };
  return { ours: withLineEnd(String(node.attrs.ours ?? ""), lineEnd), theirs: withLineEnd(String(node.attrs.theirs ?? ""), lineEnd) };
}

/**
 * Puts the kept text in place of the conflict block at `pos`, in one step. The kept lines are
 * written to the page exactly as they stand, and shown as Markdown: a kept side with a heading,
 * a list or a fence shows that heading, list or fence. An empty text leaves one empty paragraph.
 * Answers false when no conflict block is at `pos`.
 */
export function replaceConflictBlock(editor: Editor, pos: number, kept: KeptText): boolean {
  const node = editor.state.doc.nodeAt(pos);
  if (!node || node.type.name !== CONFLICT_BLOCK) return false;
  const writer = pageWriter(editor);
  const lineEnd = writer.lineEnd as LineEnd;
  const { ours, theirs } = sidesOf(node, writer.textOf(node), lineEnd);
  const text =
    kept === "ours" ? ours : kept === "theirs" ? theirs : kept === "both" ? bothSides(ours, theirs, lineEnd) : withLineEnd(kept.merged, lineEnd);
  const nodes = writer.readPiece(text);
  const { tr } = editor.state;
  tr.replaceWith(pos, pos + node.nodeSize, nodes).setMeta("preventAutolink", true);
  editor.view.dispatch(tr);
  return true;
}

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
