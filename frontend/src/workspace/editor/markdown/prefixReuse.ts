// Keeps the cost of a key press in a long page independent of where in the page it is typed.
// After an edit the editor parses the page again from its start, reusing the previous tree, and
// the Markdown parser takes the unchanged blocks before the edit back one by one: far into a long
// page that alone outlasts a frame. This parser takes the part of the previous tree that ends
// well before the edit as it is (a few large subtrees) and parses from there on, up to where the
// previous tree can be taken back after the edit (see suffixReuse.ts).
//
// Markdown blocks are read top to bottom: an edit changes at most the block it is in and the one
// before it (a line that continues or underlines the previous paragraph, a list item's
// continuation). The new parse starts at least two top-level pieces and LEAD characters before
// the edit, at the start of a top-level block, where nothing is open.
import { NodeType, Parser, Tree, TreeFragment, type Input, type PartialParse, type TreeBuffer } from "@lezer/common";
import { lastBlock, sameBlock, suffixFor, type Suffix } from "./suffixReuse";

/** Edits nearer the start of the page than this are parsed as usual: it is cheap there. */
const NEAR_START = 32_768;
/**
 * How far before the edit the new parse starts. Blocks between there and the edit are parsed
 * (or taken back one by one); after the edit the parser reuses pieces up to a quarter of that
 * size, so both costs stay small for any length of page.
 */
const LEAD = 16_384;
/** More kept pieces than this means an unbalanced tree: the page is parsed as usual once. */
const MAX_PIECES = 256;

type Piece = Tree | TreeBuffer;

interface Prefix {
  pieces: Piece[];
  positions: number[];
  /** Where the new parse starts: the end of the kept pieces' region, a top-level block start. */
  at: number;
}

/** The top-level pieces of `tree` that end before `limit`, as few and as large as they come. */
function keptPieces(tree: Tree, limit: number): Prefix | null {
  const pieces: Piece[] = [];
  const positions: number[] = [];
  let node: Tree = tree;
  let offset = 0;
  descend: for (;;) {
    for (let i = 0; i < node.children.length; i++) {
      const child = node.children[i];
      const from = offset + node.positions[i];
      if (from + child.length <= limit) {
        pieces.push(child);
        positions.push(from);
        continue;
      }
      // A group of blocks made only to balance the tree can be opened; a block cannot.
      if (from < limit && child instanceof Tree && child.type.isAnonymous) {
        node = child;
        offset = from;
        continue descend;
      }
      break descend;
    }
    break;
  }
  // The last two pieces (the blocks nearest the edit, or groups of them) are parsed again.
  if (pieces.length < 3 || pieces.length > MAX_PIECES) return null;
  pieces.length -= 2;
  positions.length -= 2;
  const last = pieces.length - 1;
  return { pieces, positions, at: positions[last] + pieces[last].length };
}

function prefixFor(fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]): Prefix | null {
  const first = fragments[0];
  if (ranges.length !== 1 || ranges[0].from !== 0 || !first || first.from !== 0 || first.offset !== 0) return null;
  const unchangedTo = first.to - (first.openEnd ? 1 : 0);
  if (unchangedTo < NEAR_START) return null;
  const prefix = keptPieces(first.tree, unchangedTo - LEAD);
  // Blank lines may stand between the kept pieces and the next block: the parse starts at a
  // line start after the last piece, which ends at the end of a line.
  return prefix && prefix.at > 0 ? prefix : null;
}

/** The parse of the part around an edit, between what is kept of the previous tree before and after it. */
class SplicedParse implements PartialParse {
  private requested: number | null = null;
  private inner: PartialParse;

  constructor(
    private readonly prefix: Prefix | null,
    private suffix: Suffix | null,
    /** A parse of the part after the prefix: up to the handover when there is one, else on. */
    private readonly parse: (upToHandover: boolean) => PartialParse,
    private readonly length: number,
  ) {
    this.inner = parse(!!suffix);
    // At the end of the last block before the handover: the parser reads the blank lines after a
    // block together with the line after them, which starts the first block taken back.
    if (suffix) this.inner.stopAt(suffix.last.to);
  }

  get parsedPos(): number {
    return this.inner.parsedPos;
  }

  get stoppedAt(): number | null {
    return this.suffix ? this.requested : this.inner.stoppedAt;
  }

  stopAt(pos: number): void {
    this.requested = pos;
    // A parse asked to stop before the handover, or before the end of the previous tree, parses
    // as usual.
    if (this.suffix && (pos < this.suffix.at || pos > this.suffix.end)) this.takeNoSuffix();
    if (!this.suffix) this.inner.stopAt(pos);
  }

  advance(): Tree | null {
    const done = this.inner.advance();
    if (!done) return null;
    const start = this.prefix?.at ?? 0;
    const suffix = this.suffix;
    if (suffix) {
      const wanted = this.requested ?? this.length;
      if (suffix.end < wanted || !sameBlock(lastBlock(done, start), suffix.last)) {
        // Not in step with the previous parse: parse on as usual from where this one started.
        this.takeNoSuffix();
        return null;
      }
    }
    const pieces = [...(this.prefix?.pieces ?? []), ...done.children, ...(suffix?.pieces ?? [])];
    const positions = [...(this.prefix?.positions ?? []), ...done.positions.map((position) => position + start), ...(suffix?.positions ?? [])];
    // The groups the parser makes to balance a block's children carry its context, which it
    // checks before taking a group back: the new groups carry the same.
    const group = done.children.find((child): child is Tree => child instanceof Tree && child.type.isAnonymous);
    const groupProps = group?.propValues ?? [];
    return new Tree(done.type, pieces, positions, suffix ? suffix.end : start + done.length, done.propValues).balance({
      makeTree: (children, childPositions, length) => new Tree(NodeType.none, children, childPositions, length, groupProps),
    });
  }

  private takeNoSuffix(): void {
    if (!this.suffix) return;
    this.suffix = null;
    this.inner = this.parse(false);
    if (this.requested !== null) this.inner.stopAt(this.requested);
  }
}

function cutBefore(fragment: TreeFragment, pos: number): TreeFragment {
  return new TreeFragment(fragment.from, pos, fragment.tree, fragment.offset, fragment.openStart, true);
}

export class PrefixReuseParser extends Parser {
  constructor(private readonly inner: Parser) {
    super();
  }

  createParse(input: Input, fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]): PartialParse {
    const suffix = ranges.length === 1 && ranges[0].from === 0 ? suffixFor(fragments) : null;
    let prefix = prefixFor(fragments, ranges);
    if (prefix) {
      // The start of the line after the last kept piece.
      let at = prefix.at;
      while (at < ranges[0].to && input.read(at, at + 1) !== "\n") at++;
      prefix = at + 1 < ranges[0].to ? { ...prefix, at: at + 1 } : null;
    }
    // The handover must come after where the new parse starts.
    const handover = suffix && suffix.last.from >= (prefix?.at ?? 0) ? suffix : null;
    if (!prefix && !handover) return this.inner.createParse(input, fragments, ranges);
    const parsed = prefix ? [{ from: prefix.at, to: ranges[0].to }] : ranges;
    // Up to the handover, the parser may take back only what ends before it.
    const upToHandover = handover ? [...fragments.slice(0, -1), cutBefore(fragments[fragments.length - 1], handover.at)] : fragments;
    return new SplicedParse(prefix, handover, (cut) => this.inner.createParse(input, cut ? upToHandover : fragments, parsed), ranges[0].to);
  }
}
