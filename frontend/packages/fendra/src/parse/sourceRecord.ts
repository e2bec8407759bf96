// Where each part of a parsed text stood in it: the blocks (fences or "---" pages), the component
// definitions, and every item and arrow with its lines. The writer that keeps the user's lines
// (serialize/preserve) works from this record; parsing fills it when asked to.
import type { ComponentDef, SketchArrow, SketchItem, SketchPage } from "../model/types";
import type { IdKind } from "../model/names";

export type SourceFormat = "fenced" | "plain" | "raw";

/** One statement that the reader counts for generated ids (element, text, arrow, row, col). */
export interface CountedStatement {
  /** 0-based line in the whole text. */
  line: number;
  target: SketchItem | SketchArrow;
  kind: IdKind;
  /** Named in the text (shorthand or id attribute), so its id does not follow its position. */
  named: boolean;
}

export interface RecordedItem {
  item: SketchItem;
  /** The enclosing item when it sits in a block; null at the top of a page or body. */
  parent: SketchItem | null;
  line: number;
  /** The line of its `end`, when it opened a block. */
  endLine?: number;
  keyword: string;
}

/** What one page or component body holds, found by line. */
export class ScopeRecord {
  readonly items: RecordedItem[] = [];
  readonly counted: CountedStatement[] = [];
  readonly arrows = new Map<number, SketchArrow>();
  readonly itemAt = new Map<number, RecordedItem>();
  readonly byItem = new Map<SketchItem, RecordedItem>();
  private readonly open: RecordedItem[] = [];

  add(item: SketchItem, parent: SketchItem | null, line: number, keyword: string): void {
    const entry: RecordedItem = { item, parent, line, keyword };
    this.items.push(entry);
    this.itemAt.set(line, entry);
    this.byItem.set(item, entry);
  }

  opened(item: SketchItem): void {
    const entry = this.byItem.get(item);
    if (entry) this.open.push(entry);
  }

  closed(item: SketchItem, line: number): void {
    const entry = this.byItem.get(item);
    if (!entry) return;
    entry.endLine = line;
    const at = this.open.lastIndexOf(entry);
    if (at >= 0) this.open.splice(at, 1);
  }

  count(statement: CountedStatement): void {
    this.counted.push(statement);
  }

  arrow(arrow: SketchArrow, line: number): void {
    this.arrows.set(line, arrow);
  }

  /** The counted statements from line `from` through line `to`, in text order. */
  countedBetween(from: number, to: number): CountedStatement[] {
    let lo = 0;
    let hi = this.counted.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (this.counted[mid].line < from) lo = mid + 1;
      else hi = mid;
    }
    const out: CountedStatement[] = [];
    for (let i = lo; i < this.counted.length && this.counted[i].line <= to; i++) out.push(this.counted[i]);
    return out;
  }
}

export interface RecordedBlock {
  /** The fence's opening line or the "---" line; none for a plain text's first block or a raw text. */
  header?: number;
  bodyStart: number;
  /** The first line after the body: the closing fence, the next "---" line, or the end. */
  bodyEnd: number;
  /** The closing fence's line, when there is one. */
  close?: number;
  /** The name the header gave, when any. */
  name?: string;
  page?: SketchPage;
  scope: ScopeRecord;
}

export interface RecordedComponent {
  def: ComponentDef;
  line: number;
  endLine: number;
  scope: ScopeRecord;
}

export class SourceRecord {
  readonly lines: string[];
  format: SourceFormat = "raw";
  /** The first line the blocks look at (after front matter). */
  start = 0;
  readonly blocks: RecordedBlock[] = [];
  readonly components: RecordedComponent[] = [];
  readonly componentAt = new Map<number, RecordedComponent>();

  constructor(readonly text: string) {
    this.lines = text.split("\n");
  }

  addBlock(block: Omit<RecordedBlock, "scope">): RecordedBlock {
    const recorded: RecordedBlock = { ...block, scope: new ScopeRecord() };
    this.blocks.push(recorded);
    return recorded;
  }

  addComponent(def: ComponentDef, line: number, endLine: number): ScopeRecord {
    const entry: RecordedComponent = { def, line, endLine, scope: new ScopeRecord() };
    this.components.push(entry);
    this.componentAt.set(line, entry);
    return entry.scope;
  }

  /** Whether the text held nothing to keep: no statement, no comment. */
  get blank(): boolean {
    return this.text.trim() === "";
  }
}
