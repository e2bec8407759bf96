// Writing an edited document back into the text it was read from. Every part the user did not
// change keeps its lines byte for byte (comments, blank lines, `text` statements, the spelling of
// numbers and names, the line ends); a changed part is written anew in its place, a removed one
// leaves, a new one goes where it belongs. Unnamed items stay unnamed: where that moves the id the
// reader gives them, the renames say so and the arrows that point at them follow.
import type { ComponentDef, SketchArrow, SketchDoc, SketchElement, SketchItem, SketchPage } from "../../model/types";
import { generatedId } from "../../model/names";
import type { RecordedBlock, RecordedComponent, RecordedItem, ScopeRecord } from "../../parse/sourceRecord";
import { ItemWriter, type IdNaming } from "../itemWriter";
import { quote } from "../quote";
import { definitionHeader, EMPTY_PAGE_TEXT, writeDefinition } from "../serializeSketch";
import { headerPrint, itemPrint } from "./prints";
import { unchangedArrow, type SketchSource } from "./sketchSource";

export interface PreservedText {
  text: string;
  /** For each page and component body (by the object written): old id to the id it now reads as. */
  renames: Map<SketchPage | ComponentDef, Map<string, string>>;
}

type PlacedItem = Exclude<SketchItem, { kind: "slot" }>;
type Piece = string | (() => string);

type Entry =
  | { kind: "trivia"; line: number }
  | { kind: "arrow"; line: number; arrow: SketchArrow }
  | { kind: "component"; entry: RecordedComponent }
  | { kind: "item"; entry: RecordedItem };

const GENERATED_ID = /^p\d+[efca]\d+$/;

/** An id the reader makes up (or an expansion's), which the text need not spell out. */
export const isGeneratedId = (id: string): boolean => GENERATED_ID.test(id) || id.includes(".");

export interface PreservingOptions {
  /** The page shown: definitions new to a text that has none go at the top of its block. */
  home?: SketchPage;
}

export function writePreserving(doc: SketchDoc, source: SketchSource, options: PreservingOptions = {}): PreservedText {
  return new PreservingWriter(doc, source, options).write();
}

/** One page or component body being written: its statement count and its renames. */
class Scope {
  counter = 0;
  readonly renames = new Map<string, string>();
  readonly arrowsLeft: Set<SketchArrow>;

  constructor(
    readonly pageIndex: number,
    readonly record: ScopeRecord | undefined,
    arrows: readonly SketchArrow[],
  ) {
    this.arrowsLeft = new Set(arrows);
  }

  renamed(id: string): string {
    return this.renames.get(id) ?? id;
  }
}

const bodyItems = (def: ComponentDef): SketchItem[] => def.body.filter((i): i is SketchItem => i.kind !== "arrow");
const bodyArrows = (def: ComponentDef): SketchArrow[] => def.body.filter((i): i is SketchArrow => i.kind === "arrow");
const childrenOf = (item: SketchItem): SketchItem[] | undefined =>
  item.kind === "flex-container" ? item.children : item.kind === undefined ? item.children : undefined;

function arrowText(from: string, to: string, label: string | undefined): string {
  return ["arrow", from, to, ...(label === undefined ? [] : [quote(label)])].join(" ");
}

class PreservingWriter {
  private readonly pieces: Piece[] = [];
  private readonly lines: readonly string[];
  private readonly eol: string;
  private readonly renames = new Map<SketchPage | ComponentDef, Map<string, string>>();
  private readonly components: Map<string, ComponentDef>;
  private readonly defsInDoc: Set<ComponentDef>;
  private readonly pagesInDoc: Set<SketchPage>;
  private readonly pagesInText = new Set<SketchPage>();
  private newComponents: ComponentDef[];
  /** The header line of the last definition that stays; new definitions follow it. */
  private readonly anchorLine: number | undefined;
  /** Without such a definition, the page whose block takes new ones (the first, when not given). */
  private readonly home: SketchPage | undefined;
  /** Names of definitions renamed since the text was read: old name to new. */
  private readonly renamedDefs = new Map<string, string>();

  constructor(
    private readonly doc: SketchDoc,
    private readonly source: SketchSource,
    options: PreservingOptions,
  ) {
    const record = source.record;
    this.lines = record.lines;
    this.eol = this.lines.some((l) => l.endsWith("\r")) ? "\r" : "";
    this.components = new Map(doc.components.map((c) => [c.name, c] as const));
    this.defsInDoc = new Set(doc.components);
    this.pagesInDoc = new Set(doc.pages);
    for (const block of record.blocks) if (block.page) this.pagesInText.add(block.page);
    const recorded = new Set(record.components.map((c) => c.def));
    this.newComponents = doc.components.filter((d) => !recorded.has(d));
    const kept = record.components.filter((c) => this.defsInDoc.has(c.def));
    this.anchorLine = kept.length > 0 ? kept[kept.length - 1].line : undefined;
    this.home = options.home && this.pagesInText.has(options.home) ? options.home : undefined;
    for (const c of kept) {
      const written = nameToken(this.lines[c.line], "component");
      if (written !== undefined && written !== c.def.name) this.renamedDefs.set(written, c.def.name);
    }
  }

  write(): PreservedText {
    const record = this.source.record;
    if (record.blank) return this.writeWithoutSource();
    let at = 0;
    // A removed page takes the blank lines that set it apart with it.
    let skipBlankGap = false;
    for (const block of record.blocks) {
      const start = block.header ?? block.bodyStart;
      const gap = { from: this.pieces.length, blank: this.lines.slice(at, start).every((l) => l.trim() === "") };
      if (!(skipBlankGap && gap.blank)) this.keepRange(at, start);
      skipBlankGap = false;
      at = block.close !== undefined ? block.close + 1 : block.bodyEnd;
      if (block.page && !this.pagesInDoc.has(block.page)) {
        // The blank lines before it go; a first page takes those after it instead.
        if (gap.blank && gap.from > 0) this.pieces.length = gap.from;
        else skipBlankGap = true;
        continue;
      }
      this.writeBlock(block);
    }
    // New pages follow the last block; a text's final line end stays the last thing in it.
    if (this.hasNewPages()) {
      const finalLineEnd = at >= this.lines.length && this.pieces[this.pieces.length - 1] === "";
      if (finalLineEnd) this.pieces.pop();
      this.writeNewPages(record.format === "fenced");
      if (finalLineEnd) this.pieces.push("");
    }
    this.keepRange(at, this.lines.length);
    return this.result();
  }

  private result(): PreservedText {
    const text = this.pieces.map((p) => (typeof p === "string" ? p : p())).join("\n");
    return { text, renames: this.renames };
  }

  // ---- lines ----

  private keep(line: number): void {
    this.pieces.push(this.lines[line]);
  }

  /** Lines from `from` up to (not including) `to`. */
  private keepRange(from: number, to: number): void {
    for (let i = from; i < to; i++) this.keep(i);
  }

  private fresh(text: string): void {
    this.pieces.push(text + this.eol);
  }

  private indentOf(line: number): string {
    return /^[ \t]*/.exec(this.lines[line] ?? "")![0];
  }

  // ---- blocks and pages ----

  private writeBlock(block: RecordedBlock): void {
    const page = block.page;
    if (block.header !== undefined) this.writeHeader(block, page);
    else if (page && page.name !== this.source.prints.get(page)) this.fresh(`--- ${page.name}`);
    if (page) {
      const scope = this.scopeOf(page, this.doc.pages.indexOf(page), block.scope, page.arrows);
      if (this.anchorLine === undefined && (this.home === undefined || this.home === page)) this.writeNewComponents(true);
      const before = this.pieces.length;
      this.writeList(scope, block.bodyStart, block.bodyEnd, page.elements, null, "");
      this.writeLeftoverArrows(scope, "");
      if (this.doc.pages.length > 1 && page.elements.length === 0 && page.arrows.length === 0 && this.blankSince(before)) this.fresh(EMPTY_PAGE_TEXT);
    } else {
      // A block of definitions and comments only.
      this.writeList(new Scope(0, block.scope, []), block.bodyStart, block.bodyEnd, [], null, "");
    }
    if (block.close !== undefined) this.keep(block.close);
  }

  private writeHeader(block: RecordedBlock, page: SketchPage | undefined): void {
    const header = block.header!;
    if (!page || page.name === this.source.prints.get(page)) return this.keep(header);
    if (this.source.record.format === "fenced") this.fresh(`${this.indentOf(header)}\`\`\`fendra:${page.name}`);
    else this.fresh(`--- ${page.name}`);
  }

  private hasNewPages(): boolean {
    return this.doc.pages.some((p) => !this.pagesInText.has(p));
  }

  private writeNewPages(fenced: boolean, all = false): void {
    for (const page of this.doc.pages) {
      if (!all && this.pagesInText.has(page)) continue;
      if (this.pieces.length > 0) this.fresh("");
      this.fresh(fenced ? `\`\`\`fendra:${page.name}` : `--- ${page.name}`);
      this.writePageItems(page);
      if (fenced) this.fresh("```");
    }
  }

  private writePageItems(page: SketchPage): void {
    const scope = this.scopeOf(page, this.doc.pages.indexOf(page), undefined, page.arrows);
    const before = this.pieces.length;
    this.writeList(scope, 0, 0, page.elements, null, "");
    this.writeLeftoverArrows(scope, "");
    if (this.blankSince(before)) this.fresh(EMPTY_PAGE_TEXT);
  }

  /** A text that held nothing is written as a new one: definitions in a fence, then each page. */
  private writeWithoutSource(): PreservedText {
    const doc = this.doc;
    const untouched = doc.components.length === 0 && doc.pages.length === 1 && doc.pages[0].elements.length === 0 &&
      doc.pages[0].arrows.length === 0 && doc.pages[0].name === this.source.prints.get(doc.pages[0]);
    if (untouched) return { text: this.source.record.text, renames: this.renames };
    if (doc.components.length > 0) {
      this.fresh("```fendra");
      this.writeNewComponents(false, true);
      this.fresh("```");
    }
    this.writeNewPages(true, true);
    return this.result();
  }

  private blankSince(index: number): boolean {
    return this.pieces.slice(index).every((p) => typeof p === "string" && p.trim() === "");
  }

  // ---- definitions ----

  private writeComponent(entry: RecordedComponent): void {
    const def = entry.def;
    const indent = this.indentOf(entry.line);
    const header = this.lines[entry.line];
    if (headerUnchanged(this.source, def)) this.keep(entry.line);
    // Only renamed: the header keeps its spelling but for the name.
    else if (this.source.prints.get(def) === headerPrint({ ...def, name: nameToken(header, "component") ?? def.name })) this.pieces.push(this.withNames(header));
    else this.fresh(indent + definitionHeader(def));
    const scope = this.scopeOf(def, 0, entry.scope, bodyArrows(def));
    this.writeList(scope, entry.line + 1, entry.endLine, bodyItems(def), null, `${indent}  `);
    this.writeLeftoverArrows(scope, `${indent}  `);
    this.keep(entry.endLine);
    if (entry.line === this.anchorLine) this.writeNewComponents(false);
  }

  /** Definitions the text did not have: after the last one it keeps, else first in a page. */
  private writeNewComponents(leading: boolean, first = false): void {
    const defs = this.newComponents;
    this.newComponents = [];
    defs.forEach((def, i) => {
      if (!leading && !(first && i === 0)) this.fresh("");
      const scope = this.scopeOf(def, 0, undefined, []);
      for (const line of writeDefinition(def, this.components, { naming: this.naming(scope) })) this.fresh(line);
      if (leading) this.fresh("");
    });
  }

  // ---- items ----

  private scopeOf(key: SketchPage | ComponentDef, pageIndex: number, record: ScopeRecord | undefined, arrows: readonly SketchArrow[]): Scope {
    const scope = new Scope(pageIndex, record, arrows);
    this.renames.set(key, scope.renames);
    return scope;
  }

  private naming(scope: Scope): IdNaming {
    return {
      isNamed: (item) => this.source.named.get(item) ?? !isGeneratedId(item.id),
      implied: (item, id) => {
        if (id !== item.id) scope.renames.set(item.id, id);
      },
    };
  }

  private writer(scope: Scope, asText: boolean): ItemWriter {
    return new ItemWriter(scope.pageIndex, [], this.components, {
      startCounter: scope.counter,
      naming: this.naming(scope),
      ...(asText ? { textForm: (el: SketchElement) => el.type === "label" } : {}),
    });
  }

  /** What a list of the text holds between two lines: items, arrows, definitions, comments. */
  private entries(scope: Scope, from: number, to: number, parent: SketchItem | null): Entry[] {
    const out: Entry[] = [];
    for (let i = from; i < to; i++) {
      const item = scope.record?.itemAt.get(i);
      if (item && item.parent === parent) {
        out.push({ kind: "item", entry: item });
        i = item.endLine ?? i;
        continue;
      }
      const component = this.source.record.componentAt.get(i);
      if (component) {
        out.push({ kind: "component", entry: component });
        i = component.endLine;
        continue;
      }
      const arrow = scope.record?.arrows.get(i);
      out.push(arrow ? { kind: "arrow", line: i, arrow } : { kind: "trivia", line: i });
    }
    return out;
  }

  /**
   * The items of a page, body or block in their current order. Each item the text had brings the
   * comments, blank lines and arrows that stood before it; those before a removed item go with
   * the next one that stays; new items follow; what stood after the last item stays last.
   */
  private writeList(scope: Scope, from: number, to: number, current: readonly SketchItem[], parent: SketchItem | null, fallbackIndent: string): void {
    const listStart = this.pieces.length;
    const entries = this.entries(scope, from, to, parent);
    const firstItem = entries.find((e) => e.kind === "item");
    const indent = firstItem?.kind === "item" ? this.indentOf(firstItem.entry.line) : fallbackIndent;
    const staying = new Set(current);
    const leading = new Map<SketchItem, Entry[]>();
    let run: Entry[] = [];
    // How much of the open run stood before removed items (the rest stands after the last item).
    let carried = 0;
    for (const entry of entries) {
      if (entry.kind !== "item") {
        run.push(entry);
      } else if (staying.has(entry.entry.item)) {
        leading.set(entry.entry.item, run);
        run = [];
        carried = 0;
      } else {
        carried = run.length;
      }
    }
    // What stood before removed items that no later item takes goes before the first new item.
    let carry: Entry[] | undefined = run.slice(0, carried);
    for (const item of current) {
      const before = leading.get(item);
      if (before) this.writeRun(scope, before, listStart);
      else if (carry && !scope.record?.byItem.has(item)) {
        this.writeRun(scope, carry, listStart);
        carry = undefined;
      }
      this.writeItem(scope, item, indent);
    }
    if (carry) this.writeRun(scope, carry, listStart);
    this.writeRun(scope, run.slice(carried), listStart);
  }

  /** What stood before an item, in order; `listStart` is where the list's pieces begin. */
  private writeRun(scope: Scope, run: readonly Entry[], listStart: number): void {
    let skipBlank = false;
    for (const entry of run) {
      const skipping = skipBlank;
      skipBlank = false;
      if (entry.kind === "trivia") {
        if (!(skipping && this.lines[entry.line].trim() === "")) this.keep(entry.line);
      } else if (entry.kind === "component") {
        if (this.defsInDoc.has(entry.entry.def)) this.writeComponent(entry.entry);
        else skipBlank = !this.dropBlankBefore(listStart);
      } else if (entry.kind === "arrow" && scope.arrowsLeft.delete(entry.arrow)) {
        scope.counter++;
        const { arrow, line } = entry;
        this.pieces.push(() => this.arrowLine(scope, arrow, line));
      }
    }
  }

  /**
   * A removed definition takes one blank line that set it apart with it: the one just before it
   * when something stands before that in its list, else (see `writeRun`) the one after it. So a
   * definition made and removed again leaves the text as it was.
   */
  private dropBlankBefore(listStart: number): boolean {
    const blank = (piece: Piece | undefined) => typeof piece === "string" && piece.trim() === "";
    const last = this.pieces.length - 1;
    if (last < listStart || !blank(this.pieces[last])) return false;
    for (let i = listStart; i < last; i++) {
      if (blank(this.pieces[i])) continue;
      this.pieces.pop();
      return true;
    }
    return false;
  }

  /** A line of the text with the names of renamed definitions in it written anew (a header, a call). */
  private withNames(line: string): string {
    return line.replace(NAMED_LINE, (_line, lead: string, name: string) => lead + (this.renamedDefs.get(name) ?? name));
  }

  private arrowLine(scope: Scope, arrow: SketchArrow, line: number): string {
    const from = scope.renamed(arrow.from);
    const to = scope.renamed(arrow.to);
    if (from === arrow.from && to === arrow.to && unchangedArrow(this.source, arrow)) return this.lines[line];
    return this.indentOf(line) + arrowText(from, to, arrow.label) + this.eol;
  }

  private writeLeftoverArrows(scope: Scope, indent: string): void {
    for (const arrow of scope.arrowsLeft) {
      scope.counter++;
      this.pieces.push(() => indent + arrowText(scope.renamed(arrow.from), scope.renamed(arrow.to), arrow.label) + this.eol);
    }
    scope.arrowsLeft.clear();
  }

  private writeItem(scope: Scope, item: SketchItem, indent: string): void {
    const entry = scope.record?.byItem.get(item);
    if (item.kind === "slot") {
      if (entry && this.source.prints.get(item) === itemPrint(item)) this.keep(entry.line);
      else this.fresh(indent + (item.name === undefined ? "slot" : `slot ${item.name}`));
      return;
    }
    const unchanged = entry !== undefined && this.source.prints.get(item) === itemPrint(item);
    const children = childrenOf(item);
    if (entry?.endLine !== undefined && children !== undefined) {
      // A row, column or element with children: its own line, each child in turn, its `end`.
      const container = item as Exclude<PlacedItem, { kind: "component-instance" }>;
      if (unchanged) {
        this.keep(entry.line);
        this.countKept(scope, entry.line, entry.line);
      } else {
        const writer = this.writer(scope, false);
        this.fresh(this.indentOf(entry.line) + writer.headerLine(container));
        scope.counter = writer.counter;
      }
      this.writeList(scope, entry.line + 1, entry.endLine, children, item, `${this.indentOf(entry.line)}  `);
      this.keep(entry.endLine);
      return;
    }
    // A call of a renamed component keeps its lines, the component's name in them written anew.
    const renamedOnly = !unchanged && entry !== undefined && this.renamedDefs.size > 0 && renamedPrint(this.source.prints.get(item), this.renamedDefs) === itemPrint(item);
    if (entry && (unchanged || renamedOnly)) {
      const last = entry.endLine ?? entry.line;
      if (unchanged) this.keepRange(entry.line, last + 1);
      else for (let i = entry.line; i <= last; i++) this.pieces.push(this.withNames(this.lines[i]));
      this.countKept(scope, entry.line, last);
      return;
    }
    const writer = this.writer(scope, entry?.keyword === "text");
    const at = entry ? this.indentOf(entry.line) : indent;
    for (const line of writer.write([item], 0)) this.fresh(at + line);
    scope.counter = writer.counter;
  }

  /** Counts the statements of kept lines; an unnamed item among them reads as its new place says. */
  private countKept(scope: Scope, from: number, to: number): void {
    for (const statement of scope.record?.countedBetween(from, to) ?? []) {
      scope.counter++;
      const target = statement.target;
      if (target.kind === "arrow") {
        scope.arrowsLeft.delete(target);
        continue;
      }
      if (statement.named || target.kind === "slot") continue;
      const id = generatedId(scope.pageIndex, statement.kind, scope.counter);
      if (id !== target.id) scope.renames.set(target.id, id);
    }
  }
}

function headerUnchanged(source: SketchSource, def: ComponentDef): boolean {
  return source.prints.get(def) === headerPrint(def);
}

/** A definition's header or a call: the keyword, then the component's name. */
const NAMED_LINE = /^(\s*(?:component|element)\s+)([A-Za-z][A-Za-z0-9_-]*)(?=[\s#(]|$)/;

/** The name after `keyword` at the start of `line` ("component NAME", "element TYPE"). */
function nameToken(line: string, keyword: "component" | "element"): string | undefined {
  const match = NAMED_LINE.exec(line);
  return match && match[1].trim() === keyword ? match[2] : undefined;
}

/** A print as the text was read, with the components it calls under their new names. */
function renamedPrint(print: string | undefined, renames: ReadonlyMap<string, string>): string | undefined {
  if (print === undefined) return undefined;
  return JSON.stringify(JSON.parse(print, (key, value: unknown) => (key === "componentName" && typeof value === "string" ? (renames.get(value) ?? value) : value)));
}
