// The part of the previous tree after an edit, taken back as a few large pieces. The Markdown
// parser would take it back too, but group by group up to where the previous parse had reached
// (far past the screen), which after every key costs as much as the rest of the parse.
//
// Markdown blocks are read top to bottom, each from the state the blocks before it leave. Past an
// edit, once the new parse closes a top-level block exactly where the previous parse closed the
// same block, the two are in step: every block after it comes out as it did before. The new parse
// stops at the start of the next block, and the previous tree's pieces from there on follow it.
import { NodeType, Tree, type TreeBuffer, type TreeFragment } from "@lezer/common";

/** How far past the edit the new parse goes before it may hand over to the previous tree. */
const PAST_EDIT = 256;

type Piece = Tree | TreeBuffer;

export interface BlockSpan {
  type: NodeType;
  from: number;
  to: number;
}

export interface Suffix {
  /** The previous tree's last block before the handover, placed in the new page. */
  last: BlockSpan;
  /** Where the previous tree's pieces start in the new page: the start of a top-level block. */
  at: number;
  pieces: Piece[];
  /** In the new page. */
  positions: number[];
  /** Where the previous tree ended, in the new page. */
  end: number;
}

/** The previous tree's part after a single edit, if it reaches the end of that tree. */
export function suffixFor(fragments: readonly TreeFragment[]): Suffix | null {
  // After one edit: the unchanged part before it (none for an edit at the very start) and after it.
  const after = fragments[fragments.length - 1];
  if (!after || after.from === 0 || fragments.length > 2 || (fragments.length === 2 && fragments[0].from !== 0)) return null;
  if (after.to !== after.tree.length - after.offset) return null;
  const tree = after.tree;
  const target = after.from + after.offset + PAST_EDIT;
  const path: { node: Tree; offset: number; index: number }[] = [];
  let node = tree;
  let offset = 0;
  let last: BlockSpan | null = null;
  while (!last) {
    let i = 0;
    while (i < node.children.length && offset + node.positions[i] + node.children[i].length <= target) i++;
    if (i === node.children.length) return null;
    const child = node.children[i];
    const from = offset + node.positions[i];
    path.push({ node, offset, index: i });
    if (!(child instanceof Tree)) return null; // a buffer may hold several blocks
    if (child.type.isAnonymous) {
      node = child;
      offset = from;
      continue;
    }
    last = { type: child.type, from, to: from + child.length };
  }
  // The block must lie wholly in the unchanged text after the edit.
  if (last.from < after.from + after.offset) return null;
  const pieces: Piece[] = [];
  const positions: number[] = [];
  for (let level = path.length - 1; level >= 0; level--) {
    const { node: parent, offset: base, index } = path[level];
    for (let i = index + 1; i < parent.children.length; i++) {
      pieces.push(parent.children[i]);
      positions.push(base + parent.positions[i] - after.offset);
    }
  }
  if (pieces.length === 0) return null;
  const shift = -after.offset;
  return { last: { type: last.type, from: last.from + shift, to: last.to + shift }, at: positions[0], pieces, positions, end: tree.length + shift };
}

/** The last top-level block of `tree` (whose positions start at `start`), unless a buffer holds it. */
export function lastBlock(tree: Tree, start: number): BlockSpan | null {
  let node = tree;
  let offset = start;
  for (;;) {
    const i = node.children.length - 1;
    if (i < 0) return null;
    const child = node.children[i];
    const from = offset + node.positions[i];
    if (!(child instanceof Tree)) return null;
    if (!child.type.isAnonymous) return { type: child.type, from, to: from + child.length };
    node = child;
    offset = from;
  }
}

export function sameBlock(a: BlockSpan | null, b: BlockSpan): boolean {
  return !!a && a.type === b.type && a.from === b.from && a.to === b.to;
}
