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

/** A side's lines as one text; null for a side without a line, which is nothing at all. */
type SideText = string | null;

/** The sides as "Keep both" joins them: Mine, an empty line, Cloud; a side without a line adds nothing. */
export function bothSides(ours: SideText, theirs: SideText, lineEnd: LineEnd = "\n"): SideText {
  const sides = [ours, theirs].filter((side): side is string => side !== null);
  return sides.length === 0 ? null : sides.join(lineEnd + lineEnd);
}

/**
 * The sides of the block as they stand in the page, line ends included: from the region's own
 * bytes where the page's writer knows them, else from the block's sides.
 */
function sidesOf(node: PMNode, source: string | undefined, lineEnd: LineEnd): { ours: SideText; theirs: SideText } {
  const region = source === undefined ? undefined : findConflictRegions(source)[0];
  // A side's lines keep their carriage returns; the one before the next marker line is not the side's.
  if (region) {
    return {
      ours: region.noLines.ours ? null : region.ours.replace(/\r$/, ""),
      theirs: region.noLines.theirs ? null : region.theirs.replace(/\r$/, ""),
    };
  }
  return { ours: withLineEnd(String(node.attrs.ours ?? ""), lineEnd), theirs: withLineEnd(String(node.attrs.theirs ?? ""), lineEnd) };
}

/**
 * Puts the kept text in place of the conflict block at `pos`, in one step. The kept lines are
 * written to the page exactly as they stand, and shown as Markdown: a kept side with a heading,
 * a list or a fence shows that heading, list or fence. A side of one empty line leaves that line
 * (one empty paragraph); a side without a line, or an empty text merged by hand, leaves nothing
 * of the region's lines (and an empty paragraph that stands for nothing in the editor).
 * Answers false when no conflict block is at `pos`.
 */
export function replaceConflictBlock(editor: Editor, pos: number, kept: KeptText): boolean {
  const node = editor.state.doc.nodeAt(pos);
  if (!node || node.type.name !== CONFLICT_BLOCK) return false;
  const writer = pageWriter(editor);
  const lineEnd = writer.lineEnd as LineEnd;
  const { ours, theirs } = sidesOf(node, writer.textOf(node), lineEnd);
  const merged = (text: string): SideText => (text === "" ? null : withLineEnd(text, lineEnd));
  const text = kept === "ours" ? ours : kept === "theirs" ? theirs : kept === "both" ? bothSides(ours, theirs, lineEnd) : merged(kept.merged);
  const nodes = writer.readPiece(text);
  const { tr } = editor.state;
  tr.replaceWith(pos, pos + node.nodeSize, nodes).setMeta("preventAutolink", true);
  editor.view.dispatch(tr);
  return true;
}
