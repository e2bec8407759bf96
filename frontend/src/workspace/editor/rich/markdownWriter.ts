// The page's Markdown as the editor's document stands, written so that only what the user changed
// changes. The writer keeps, for every top-level block, the Markdown it stands for (at first the
// block's own bytes in the file) and the text before it (empty lines as the file has them). The
// document's blocks are immutable and shared between versions, so after a change the writer
// compares the new document's blocks with the ones it knows and writes anew only those that
// differ: a block with typed characters gets them spliced into its own Markdown; a block whose
// structure changed, and a new block, is written in the page's own ways. Whatever is written
// anew is read back and must give the same block.
import { DOMParser as PMDOMParser, DOMSerializer, type Node as PMNode, type Schema } from "@tiptap/pm/model";
import { splicedTexts } from "./blockSplice";
import { countConflictBlocks } from "./conflictBlock";
import { blockToMarkdown } from "./editorHtmlToMarkdown";
import { editOnSource } from "./editOnSource";
import { withLineEnd } from "./lineEnds";
import { withWritingContext } from "./markdownHints";
import { readMarkdown, type LinkDefinitions, type PageReading } from "./markdownToEditorHtml";
import type { PageContext } from "./pageContext";
import { DEFAULT_STYLE, listMarkerOf, type PageStyle } from "./pageStyle";
import { sameContent } from "./sameContent";

export interface WrittenPage {
  markdown: string;
  conflicts: number;
}

interface Entry {
  node: PMNode;
  /** The Markdown the block stands for. */
  text: string;
  /** What stands between the previous block (or the start of the body) and this one. */
  gap: string;
  /** The block as the page was read, for a block that is a changed version of it. */
  origin?: { node: PMNode; text: string };
}

/** Blocks read from a piece of Markdown, with their texts and what stands between them. */
export interface ReadRun {
  nodes: PMNode[];
  texts: string[];
  gaps: string[];
  tail: string;
}

/** A list item or table row as the page wrote it, and what stood before it in its list. */
interface Part {
  text: string;
  gap: string;
  previous: PMNode | null;
}

/** Blocks put in place of a conflict block: their place in the side's text. */
interface Arrival {
  gap: string;
  first: boolean;
  /** After the last block: the side's last empty lines. */
  trailing: string | null;
  /** Nothing was kept: the block's lines go, the line end after them too. */
  noLines?: boolean;
}

/** How a block is being written anew. */
interface Writing {
  /** The bullet or delimiter with its blanks, where the block's own would join it to a neighbour. */
  marker: string | null;
  /** The block is next to a list or indented code, which indented code would join. */
  noIndent: boolean;
  lightEscapes: boolean;
  plain: boolean;
  /** The ways to write it in, where they are not the page's. */
  style?: PageStyle;
}

/**
 * The end an HTML block needs when it is of the kinds that run until their own end marker (a
 * comment, a processing instruction, a declaration, CDATA, a script, style, pre or textarea).
 */
function htmlBlockEnd(text: string): string | null {
  const start = /^ {0,3}<(!--|\?|!\[CDATA\[|![A-Za-z]|(script|pre|style|textarea)(?=[\s>]|$))/i.exec(text);
  if (!start) return null;
  if (start[2]) return `</${start[2]}>`;
  return { "!--": "-->", "?": "?>", "![CDATA[": "]]>" }[start[1]] ?? ">";
}

/** Whether a block may run to the end of the page: a code fence, or HTML that `htmlBlockEnd` ends. */
function mayRunToTheEnd(text: string): boolean {
  return /^ {0,3}(`{3}|~{3})/.test(text) || htmlBlockEnd(text) !== null;
}

/** A paragraph put after a text being read back. */
const PROBE = "Probe";

const LIST_TYPES = new Set(["bulletList", "orderedList", "taskList"]);
const BULLETS = ["-", "*", "+"];

export class MarkdownWriter {
  private entries: Entry[] = [];
  private tail = "";
  private doc: PMNode | null = null;
  private written: WrittenPage = { markdown: "", conflicts: 0 };
  private style: PageStyle = DEFAULT_STYLE;
  private links: LinkDefinitions = {};
  private readonly texts = new WeakMap<PMNode, string>();
  private readonly parts = new WeakMap<PMNode, Part>();
  private readonly arrivals = new WeakMap<PMNode, Arrival>();
  private readonly conflicts = new WeakMap<PMNode, number>();
  /** Blocks the editor made of one block of the page: they only stand for that block together. */
  private readonly groups = new WeakMap<PMNode, object>();
  /**
   * Blocks whose Markdown runs to the end of the page (a code fence or comment left open): as
   * written they would take in any block put after them.
   */
  private readonly open = new WeakSet<PMNode>();
  private readonly closedTexts = new WeakMap<PMNode, string>();
  /**
   * A list written with another bullet while it follows the list `after`, which has its bullet:
   * side by side, the two would read as one list. It keeps its own text for when it does not.
   */
  private readonly apart = new WeakMap<PMNode, { after: PMNode; text: string }>();
  private readonly parser: PMDOMParser;
  private readonly serializer: DOMSerializer;

  constructor(
    private readonly schema: Schema,
    private page: PageContext,
    private readonly uploads: ReadonlyMap<string, string>,
  ) {
    this.parser = PMDOMParser.fromSchema(schema);
    this.serializer = DOMSerializer.fromSchema(schema);
  }

  /** Reads a body as the page being written; answers the document that shows it. */
  load(body: string, page: PageContext = this.page): PMNode {
    this.page = page;
    const reading = readMarkdown(body, page, { withStyle: true });
    this.style = reading.style;
    this.links = reading.links;
    const run = this.runOf(reading);
    if (run.nodes.length === 0) {
      // An empty body still shows one empty paragraph, which stands for the body as it is.
      const empty = this.schema.nodes.paragraph.create();
      run.nodes.push(empty);
      run.texts.push("");
      run.gaps.push(run.tail);
      run.tail = "";
    }
    this.entries = run.nodes.map((node, i) => ({ node, text: run.texts[i], gap: run.gaps[i] }));
    this.tail = run.tail;
    const last = this.entries[this.lastWithText()];
    // Read back only where it may be so: the last block can be the whole of a long page.
    if (last && !this.groups.has(last.node) && mayRunToTheEnd(last.text) && this.readBack(last.text, true) === null) this.open.add(last.node);
    this.doc = this.schema.topNodeType.create(null, run.nodes);
    this.written = { markdown: body, conflicts: this.countConflicts(run.nodes) };
    return this.doc;
  }

  /**
   * Reads `markdown` (a piece of this page, such as a kept side of a conflict) into blocks that
   * will be written as exactly that text when they take the place of one block; null, for no
   * lines at all, takes the block's lines out of the page.
   */
  readPiece(markdown: string | null): PMNode[] {
    if (markdown === null) {
      const nothing = this.schema.nodes.paragraph.create();
      this.texts.set(nothing, "");
      this.arrivals.set(nothing, { gap: "", first: true, trailing: null, noLines: true });
      return [nothing];
    }
    const run = this.runOf(readMarkdown(markdown, this.page, { links: this.links }));
    if (run.nodes.length === 0) {
      const empty = this.schema.nodes.paragraph.create();
      this.texts.set(empty, "");
      this.arrivals.set(empty, { gap: run.tail, first: true, trailing: null });
      return [empty];
    }
    run.nodes.forEach((node, i) => {
      const last = i === run.nodes.length - 1;
      this.arrivals.set(node, { gap: run.gaps[i], first: i === 0, trailing: last ? run.tail : null });
    });
    return run.nodes;
  }

  /** The Markdown a top-level block of the document stands for, if the writer knows it. */
  textOf(node: PMNode): string | undefined {
    return this.texts.get(node);
  }

  get lineEnd(): string {
    return this.style.lineEnd;
  }

  write(doc: PMNode): WrittenPage {
    if (doc === this.doc) return this.written;
    const now: PMNode[] = [];
    doc.forEach((node) => now.push(node));
    const before = this.entries;
    this.entries = this.align(before, now);
    this.keepApart(before);
    this.doc = doc;
    const last = this.lastWithText();
    let markdown = "";
    let previous: PMNode | null = null;
    this.entries.forEach((entry, i) => {
      let text = i < last && this.open.has(entry.node) ? this.closed(i) : entry.text;
      const apart = this.apart.get(entry.node);
      if (apart && apart.after === previous) text = apart.text;
      markdown += entry.gap + text;
      if (entry.text !== "") previous = entry.node;
    });
    this.written = { markdown: markdown + this.tail, conflicts: this.countConflicts(now) };
    return this.written;
  }

  /** The index of the last block that stands for text (-1 for none). */
  private lastWithText(): number {
    let last = this.entries.length - 1;
    while (last >= 0 && this.entries[last].text === "") last--;
    return last;
  }

  private countConflicts(nodes: PMNode[]): number {
    let total = 0;
    for (const node of nodes) {
      let count = this.conflicts.get(node);
      if (count === undefined) {
        count = countConflictBlocks(node);
        this.conflicts.set(node, count);
      }
      total += count;
    }
    return total;
  }

  // Reading -------------------------------------------------------------------------------------

  private nodesOf(holder: HTMLElement): PMNode[] {
    if (holder.childNodes.length === 0) return [];
    const nodes: PMNode[] = [];
    this.parser.parse(holder).forEach((node) => nodes.push(node));
    return nodes;
  }

  private runOf(reading: PageReading): ReadRun {
    const { body, blocks } = reading;
    const run: ReadRun = { nodes: [], texts: [], gaps: [], tail: "" };
    let gap = "";
    let at = 0;
    for (const block of blocks) {
      gap += body.slice(at, block.start);
      const text = body.slice(block.start, block.end);
      at = block.end;
      const nodes = this.nodesOf(block.holder);
      if (nodes.length === 0) {
        // Nothing to show: the block's text stays with the text between blocks.
        gap += text;
        continue;
      }
      // A block the editor splits into several keeps its text with the first; the others stand
      // for nothing of their own, so a change to any of them writes them all anew.
      const group = nodes.length > 1 ? {} : null;
      nodes.forEach((node, i) => {
        run.nodes.push(node);
        run.texts.push(i === 0 ? text : "");
        run.gaps.push(i === 0 ? gap : "");
        if (group) this.groups.set(node, group);
        else this.texts.set(node, text);
      });
      if (nodes.length === 1 && block.parts && nodes[0].childCount === block.parts.length) {
        this.rememberParts(nodes[0], block.parts, body);
      }
      gap = "";
    }
    run.tail = gap + body.slice(at);
    return run;
  }

  private rememberParts(node: PMNode, parts: { start: number; end: number }[], body: string): void {
    parts.forEach((part, i) => {
      this.parts.set(node.child(i), {
        text: body.slice(part.start, part.end),
        gap: i === 0 ? "" : body.slice(parts[i - 1].end, part.start),
        previous: i === 0 ? null : node.child(i - 1),
      });
    });
  }

  /**
   * The blocks `text` reads as; `ending` when what follows must stay out of them (an unclosed
   * fence or comment would take in the paragraph after it), null when it does not.
   */
  private readBack(text: string, ending: boolean): PMNode[] | null {
    const reading = readMarkdown(ending ? `${text}\n\n${PROBE}` : text, this.page, { links: this.links });
    const nodes = reading.blocks.flatMap((block) => this.nodesOf(block.holder));
    if (!ending) return nodes;
    const probe = nodes.pop();
    return probe?.type === this.schema.nodes.paragraph && probe.textContent === PROBE ? nodes : null;
  }

  /**
   * Whether `text` reads back as exactly `node` (but for blanks the Markdown cannot hold), and
   * ends where it ends unless it may stay open at the end of the page.
   */
  private readsAs(text: string, node: PMNode, mayStayOpen = false): boolean {
    const nodes = this.readBack(text, !mayStayOpen);
    if (nodes === null) return false;
    if (nodes.length === 0) return node.type === this.schema.nodes.paragraph && node.childCount === 0;
    return nodes.length === 1 && sameContent(nodes[0], node, true);
  }

  /**
   * A block left open at the end of the page, written closed because a block now follows it: as
   * it stands it would take in what follows the next time the page is read. It keeps its open
   * text, which is written again once it ends the page again (the block after it undone).
   */
  private closed(index: number): string {
    const entry = this.entries[index];
    let text = this.closedTexts.get(entry.node);
    if (text === undefined) {
      text = this.writeAnew(entry.node, this.entries[index - 1], this.entries[index + 1]);
      // Raw HTML is kept as written, so only its end can be added.
      const end = htmlBlockEnd(text);
      if (end !== null && this.readBack(text, true) === null) text = `${text.replace(/(\r?\n)+$/, "")}${this.style.lineEnd}${end}`;
      this.closedTexts.set(entry.node, text);
    }
    return text;
  }

  /**
   * Blocks that stand side by side with no empty line between them, where one is new or changed
   * or the block between them was removed, get one where without it they would read as one: a
   * paragraph, the heading after it removed, would take in the paragraph after that; a quote
   * ending in a new paragraph would take in the line after it. A list that comes to follow a
   * list with its bullet takes another bullet (see `apart`). Only the entries the change touched
   * are looked at (`align` keeps the others as they were).
   */
  private keepApart(before: Entry[]): void {
    const entries = this.entries;
    let head = 0;
    while (head < before.length && head < entries.length && before[head] === entries[head]) head++;
    let foot = 0;
    while (foot < before.length - head && foot < entries.length - head && before[before.length - 1 - foot] === entries[entries.length - 1 - foot]) foot++;
    for (let i = head; i <= entries.length - foot && i < entries.length; i++) {
      let entry = entries[i];
      let j = i - 1;
      while (j >= 0 && entries[j].text === "") j--;
      const previous = entries[j];
      if (!previous || entry.text === "" || this.groups.has(entry.node) || this.groups.has(previous.node)) continue;
      if (!/\n[ \t]*\r?\n/.test(entry.gap) && !this.readApart(previous, entry.gap, entry)) {
        entry = { ...entry, gap: this.style.lineEnd + this.style.lineEnd };
        entries[i] = entry;
      }
      // Two lists with the same bullet are one list, whatever empty lines stand between them.
      if (!LIST_TYPES.has(entry.node.type.name) || previous.node.type !== entry.node.type || this.readApart(previous, entry.gap, entry)) continue;
      const text = this.writeAnew(entry.node, previous, entries[i + 1]);
      if (this.readApart(previous, entry.gap, { node: entry.node, text })) this.apart.set(entry.node, { after: previous.node, text });
    }
  }

  /** Whether `previous`, `gap` and `next` read back as those two blocks. */
  private readApart(previous: Entry, gap: string, next: { node: PMNode; text: string }): boolean {
    const nodes = this.readBack(previous.text + gap + next.text, false);
    return nodes?.length === 2 && sameContent(nodes[0], previous.node, true) && sameContent(nodes[1], next.node, true);
  }

  // Aligning a new document with the blocks the writer knows --------------------------------------

  private align(old: Entry[], now: PMNode[]): Entry[] {
    let head = 0;
    while (head < old.length && head < now.length && old[head].node === now[head]) head++;
    let foot = 0;
    while (foot < old.length - head && foot < now.length - head && old[old.length - 1 - foot].node === now[now.length - 1 - foot]) foot++;
    // A change to one block of a group takes in the whole group.
    const groupAt = (i: number) => (i >= 0 && i < old.length ? this.groups.get(old[i].node) : undefined);
    for (;;) {
      const first = groupAt(head);
      const last = groupAt(old.length - foot - 1);
      const changed = head < old.length - foot || now.length !== old.length;
      if (head > 0 && changed && groupAt(head - 1) && (groupAt(head - 1) === first || groupAt(head - 1) === groupAt(old.length - foot))) head--;
      else if (foot > 0 && changed && groupAt(old.length - foot) && (groupAt(old.length - foot) === last || groupAt(old.length - foot) === groupAt(head - 1))) foot--;
      else break;
    }
    const result = old.slice(0, head);
    const oldMiddle = old.slice(head, old.length - foot);
    const nowMiddle = now.slice(head, now.length - foot);
    const after = old.slice(old.length - foot);

    // Blocks the change left as they were (the same objects) split the middle into regions.
    const index = new Map<PMNode, number>();
    oldMiddle.forEach((entry, i) => {
      if (!this.groups.has(entry.node)) index.set(entry.node, i);
    });
    let oldAt = 0;
    let nowAt = 0;
    const regions: { olds: Entry[]; nows: PMNode[]; anchor: Entry | null }[] = [];
    nowMiddle.forEach((node, i) => {
      const found = index.get(node);
      if (found === undefined || found < oldAt) return;
      regions.push({ olds: oldMiddle.slice(oldAt, found), nows: nowMiddle.slice(nowAt, i), anchor: oldMiddle[found] });
      oldAt = found + 1;
      nowAt = i + 1;
    });
    regions.push({ olds: oldMiddle.slice(oldAt), nows: nowMiddle.slice(nowAt), anchor: after[0] ?? null });

    for (const region of regions) {
      const derived = this.derive(region.olds, region.nows, result, region.anchor);
      result.push(...derived.entries);
      if (region.anchor) {
        const anchor = derived.anchorGap === null ? region.anchor : { ...region.anchor, gap: derived.anchorGap };
        if (region.anchor === after[0]) after[0] = anchor;
        else result.push(anchor);
      }
    }
    return [...result, ...after];
  }

  /** The blocks `nows` in place of the known blocks `olds`, before the unchanged `anchor`. */
  private derive(olds: Entry[], nows: PMNode[], before: Entry[], anchor: Entry | null): { entries: Entry[]; anchorGap: string | null } {
    const blank = this.style.lineEnd + this.style.lineEnd;
    let previous: Entry | undefined;
    for (let i = before.length - 1; i >= 0 && !previous; i--) if (before[i].text !== "") previous = before[i];
    // What stood before the region stays before it; an empty block of the editor's own stood for
    // nothing, so a block typed into it gets an empty line before it (none at the top of the page).
    const standsForNothing = (entry: Entry) => entry.text === "" && entry.gap === "";
    const first = olds[0] ?? anchor;
    const regionGap = !first ? blank : !standsForNothing(first) || !previous ? first.gap : blank;
    if (nows.length === 0) return { entries: [], anchorGap: olds.length > 0 && anchor ? regionGap : null };

    const pairs = this.pair(olds, nows);
    const entries: Entry[] = [];
    let previousPair = -1;
    let trailing: string | null = null;
    let dropsLineEnd = false;
    nows.forEach((node, j) => {
      const pair = pairs[j];
      const old = pair === -1 ? undefined : olds[pair];
      const next = nows[j + 1] ? undefined : anchor ?? undefined;
      const grouped = this.groups.has(node);
      const known = grouped ? undefined : this.texts.get(node);
      const text = known ?? (old && !this.groups.has(old.node) ? this.rewrite(old, node, previous, next) : this.writeAnew(node, previous, next));
      if (!grouped) this.texts.set(node, text);
      const arrival = this.arrivals.get(node);
      let gap: string;
      if (arrival && !arrival.first) {
        gap = arrival.gap;
      } else if (text === "" && !arrival) {
        // An empty block (the paragraph the editor keeps at the end, one the user emptied) stands
        // for nothing, and neither do empty lines before it.
        gap = "";
      } else if (entries.every((entry) => entry.text === "" && entry.gap === "")) {
        gap = regionGap;
      } else if (pair !== -1 && pair === previousPair + 1 && previousPair !== -1 && !this.groups.has(olds[pair].node)) {
        gap = olds[pair].gap;
      } else if (pair !== -1 && arrival) {
        gap = olds[pair].gap;
      } else {
        gap = blank;
      }
      // The first block of a kept side keeps the side's own leading empty lines after that.
      if (arrival?.first) gap += arrival.gap;
      if (arrival) trailing = arrival.trailing;
      // Without lines of its own, the block's place loses the line end that ended its last line:
      // the one before it stands for that, else the one after it.
      if (arrival?.noLines) {
        const shorter = gap.replace(/\r?\n$/, "");
        if (shorter !== gap) gap = shorter;
        else dropsLineEnd = true;
      }
      if (pair !== -1) previousPair = pair;
      const origin = old ? (old.origin ?? { node: old.node, text: old.text }) : undefined;
      const entry: Entry = { node, text, gap, origin };
      entries.push(entry);
      if (text !== "") previous = entry;
    });
    let anchorGap: string | null = null;
    if (olds.length === 0 && anchor && entries.some((entry) => entry.text !== "")) anchorGap = blank;
    if (trailing !== null && anchor) anchorGap = trailing + (anchorGap ?? anchor.gap);
    if (dropsLineEnd && anchor) anchorGap = (anchorGap ?? anchor.gap).replace(/^\r?\n/, "");
    return { entries, anchorGap };
  }

  /** For each new block, the index of the known block it is a changed version of, or -1. */
  private pair(olds: Entry[], nows: PMNode[]): number[] {
    if (olds.length === nows.length) return nows.map((_, i) => i);
    // Blocks with the same content as a known one are that one (a split at a block's end, a join
    // with an empty block); between those, runs of equal length pair up in order.
    const pairs = new Array<number>(nows.length).fill(-1);
    let from = 0;
    nows.forEach((node, j) => {
      for (let i = from; i < olds.length; i++) {
        if (sameContent(olds[i].node, node)) {
          pairs[j] = i;
          from = i + 1;
          return;
        }
      }
    });
    // Between those, a block pairs with the next known one of its kind (a split, a block added).
    let oldStart = 0;
    let nowStart = 0;
    for (let j = 0; j <= nows.length; j++) {
      if (j < nows.length && pairs[j] === -1) continue;
      const oldEnd = j < nows.length ? pairs[j] : olds.length;
      let i = oldStart;
      for (let k = nowStart; k < j && i < oldEnd; k++) {
        let same = i;
        while (same < oldEnd && olds[same].node.type !== nows[k].type) same++;
        if (same === oldEnd) continue;
        pairs[k] = same;
        i = same + 1;
      }
      oldStart = oldEnd + 1;
      nowStart = j + 1;
    }
    return pairs;
  }

  // Writing a changed or new block ----------------------------------------------------------------

  private rewrite(old: Entry, node: PMNode, previous: Entry | undefined, next: Entry | undefined): string {
    const open = this.open.has(old.node);
    const keep = (text: string, stillOpen: boolean) => {
      if (stillOpen) this.open.add(node);
      return text;
    };
    if (sameContent(old.node, node)) return keep(old.text, open);
    // Changed back (undone, say): the block's own bytes again.
    if (old.origin && sameContent(old.origin.node, node)) return keep(old.origin.text, this.open.has(old.origin.node));
    for (const splice of splicedTexts(old.node, old.text, node)) {
      if (splice.certain) return keep(splice.text, open);
      if (this.readsAs(splice.text, node)) return splice.text;
      // Open at the end of the page it may stay (read with the page's last empty lines, which
      // it takes in): closing it is only needed once a block follows.
      if (open && this.readsAs(splice.text + this.tail, node, true)) return keep(splice.text, true);
    }
    // The converter's writing of the block before and after the change tells what changed; only
    // that goes into the block's own Markdown, else only into the words or the lines it falls on.
    // The plain way comes last: its "**" holds inside a word, where the page's "__" would not.
    const writing = this.writing(node, previous, next);
    const ways = [writing(true), writing(false), writing(false, true)].map((way) => ({ ...way, style: this.ownStyle(old) }));
    const written: { before: string; after: string }[] = [];
    for (const reach of ["exact", "words", "lines"] as const) {
      for (let i = 0; i < ways.length; i++) {
        written[i] ??= { before: this.markdownOf(old.node, ways[i]), after: this.markdownOf(node, ways[i]) };
        const { before, after } = written[i];
        const text = before === after ? null : editOnSource(old.text, before, after, reach);
        if (text === null) continue;
        if (this.readsAs(text, node)) return text;
        if (open && this.readsAs(text + this.tail, node, true)) return keep(text, true);
      }
    }
    return this.writeAnew(node, previous, next);
  }

  /**
   * `node` written in the page's ways, its unchanged items or rows as the page wrote them. Each
   * way is read back; the plain way (every special character escaped, links inline, emphasis
   * with "*"), with the unchanged items or rows, is the last resort, taken when none reads back
   * as the block.
   */
  private writeAnew(node: PMNode, previous: Entry | undefined, next: Entry | undefined): string {
    const how = this.writing(node, previous, next);
    const candidates = [
      () => this.withKnownParts(node, how(true)),
      () => this.markdownOf(node, how(true)),
      () => this.withKnownParts(node, how(false)),
      () => this.markdownOf(node, how(false)),
    ];
    for (const candidate of candidates) {
      const text = candidate();
      if (text !== null && this.readsAs(text, node)) return text;
    }
    // What cannot be written as it stands (two paragraphs in a table cell) changes only where it
    // was changed: the items and rows the user left alone still keep their bytes.
    return this.withKnownParts(node, how(false, true)) ?? this.markdownOf(node, how(false, true));
  }

  /**
   * The page's ways, with the block's own form where it differs from the page's: a heading marked
   * with "#" in a page of underlined ones is a "#" heading, not two lines.
   */
  private ownStyle(old: Entry): PageStyle {
    if (old.node.type.name === "heading" && this.style.setext && /^ {0,3}#/.test(old.text)) return { ...this.style, setext: false };
    return this.style;
  }

  /** How `node` is written between `previous` and `next`, with light or full escapes. */
  private writing(node: PMNode, previous: Entry | undefined, next: Entry | undefined): (lightEscapes: boolean, plain?: boolean) => Writing {
    const marker = LIST_TYPES.has(node.type.name) ? this.markerBeside(node, previous, next) : null;
    const joins = (entry: Entry | undefined) =>
      !!entry && (LIST_TYPES.has(entry.node.type.name) || (entry.node.type.name === "codeBlock" && /^( {4}|\t)/.test(entry.text)));
    const noIndent = joins(previous) || joins(next);
    return (lightEscapes, plain = false) => ({ marker, noIndent, lightEscapes, plain });
  }

  private markdownOf(node: PMNode, how: Writing): string {
    const element = this.serializer.serializeNode(node, { document }) as HTMLElement;
    if (how.marker !== null) element.setAttribute("data-md-marker", how.marker);
    if (how.noIndent) element.setAttribute("data-md-no-indent", "");
    const context = { style: how.style ?? this.style, links: this.links, lightEscapes: how.lightEscapes, plain: how.plain };
    const text = withWritingContext(context, () => blockToMarkdown(element, this.page, this.uploads));
    return withLineEnd(text, this.style.lineEnd);
  }

  /**
   * A list right after another list (or right before one) with the same bullet would be read as
   * one list with it: the new one takes another bullet.
   */
  private markerBeside(node: PMNode, previous: Entry | undefined, next: Entry | undefined): string | null {
    const own = (node.attrs.mdMarker as string | null) ?? (node.type.name === "orderedList" ? this.style.ordered : this.style.bullet);
    const taken = new Set<string>();
    for (const neighbour of [previous, next]) {
      if (!neighbour || !LIST_TYPES.has(neighbour.node.type.name)) continue;
      const marker = listMarkerOf(neighbour.text);
      if (marker) taken.add(marker.bullet || marker.delimiter);
    }
    const char = own[0];
    if (!taken.has(char)) return node.attrs.mdMarker ? null : own;
    const choices = node.type.name === "orderedList" ? [".", ")"] : BULLETS;
    const free = choices.find((choice) => !taken.has(choice));
    return free ? free + own.slice(1) : null;
  }

  /** A list or table with the items or rows the user left alone written as the page has them. */
  private withKnownParts(node: PMNode, how: Writing): string | null {
    const children: PMNode[] = [];
    node.forEach((child) => children.push(child));
    if (!children.some((child) => this.parts.has(child))) return null;
    if (node.type.name === "table") {
      const lines = this.markdownOf(node, how).split(/\r?\n/);
      if (lines.length !== children.length + 1) return null;
      const known = (i: number) => this.parts.get(children[i])?.text;
      const rows = [known(0) ?? lines[0], lines[1], ...children.slice(1).map((_, i) => known(i + 1) ?? lines[i + 2])];
      return rows.join(this.style.lineEnd);
    }
    if (!LIST_TYPES.has(node.type.name)) return null;
    const lineEnd = this.style.lineEnd;
    const tight = node.attrs.tight !== false;
    const ordered = node.type.name === "orderedList";
    const start = Number(node.attrs.start ?? 1);
    const ownMarker = node.attrs.mdMarker as string | null;
    let out = "";
    let number = start;
    children.forEach((child, i) => {
      const part = this.parts.get(child);
      let text: string;
      if (part) {
        text = part.text;
        // Another bullet or delimiter than the list's own (beside a list that has its own).
        if (how.marker && ownMarker && how.marker[0] !== ownMarker[0]) text = text.replace(/^( {0,3}(?:\d{1,9})?)[-*+.)]/, `$1${how.marker[0]}`);
        // The first item's number is the list's start; later numbers are the reader's to ignore.
        if (ordered && i === 0) text = text.replace(/^( {0,3})\d{1,9}/, `$1${start}`);
      } else {
        const single = node.type.create({ ...node.attrs, start: number }, child);
        text = this.markdownOf(single, how);
      }
      const written = ordered ? /^ {0,3}(\d{1,9})/.exec(text) : null;
      number = (written ? Number(written[1]) : number) + (node.attrs.mdNumbering === "same" ? 0 : 1);
      if (i > 0) out += part && part.previous === children[i - 1] ? part.gap : tight ? lineEnd : lineEnd + lineEnd;
      out += text;
    });
    return out;
  }
}
