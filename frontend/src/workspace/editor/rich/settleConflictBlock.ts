// Settling a conflict block: what the user keeps takes its place, written as it stands. The block
// and its view both need this, so it sits apart from either.
import type { Editor } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { findConflictRegions } from "../../conflicts";
import { withLineEnd, type LineEnd } from "./lineEnds";
import { pageWriter } from "./sourceKeeping";

export const CONFLICT_BLOCK = "conflictBlock";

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
