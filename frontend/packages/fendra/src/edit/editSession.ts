// The document a sketch editor works on and what is shown of it (the page, the component body
// being edited, the selection), with the cycle every edit goes through: the text before it, the
// text written after it and read back, and the undo history of those texts. The editor's parts
// (pages, components, items) change the tree and hand it to this cycle. No DOM here.
import type { ComponentDef, SketchDoc, SketchPage } from "../model/types";
import { FendraParseError } from "../parse/errors";
import { parseSketch } from "../parse/parseSketch";
import { shouldParseRaw } from "../parse/rawRule";
import { SourceRecord } from "../parse/sourceRecord";
import { sealSource, type SketchSource } from "../serialize/preserve/sketchSource";
import { writePreserving } from "../serialize/preserve/writePreserving";
import { editingPageOf } from "./editingPage";
import { Emitter } from "./events";
import { EditHistory } from "./history";
import { loadImported } from "./importedComponents";
import { findDeep, findOutsideExpansions, isPlaced, usedIds, type PlacedItem } from "./items";
import { getDefaultSketchLayout, type SketchLayout } from "./layoutEngine";
import { resolvePage, samePage, type PageRef } from "./pages";

export type SelectMode = "replace" | "add" | "toggle";

export interface EditSessionOptions {
  code: string;
  imports: string | undefined;
  page: PageRef | undefined;
  readonly: boolean;
  historyLimit: number;
  layout: SketchLayout | undefined;
}

interface ReadText {
  doc: SketchDoc;
  source: SketchSource;
}

export class EditSession {
  doc: SketchDoc;
  /** The text the document was last read from, and what each of its parts looked like then. */
  private source: SketchSource;
  selected = new Set<string>();
  /** The document page shown when no component body is. */
  pageId: string;
  isReadonly: boolean;
  private textCache: string | undefined;
  importsText: string | undefined;
  importedDefs: ComponentDef[] = [];
  editing: { name: string; page: SketchPage } | undefined;
  /** Why the last operation was refused. */
  lastRefusal: string | undefined;
  readonly history: EditHistory;
  readonly events = new Emitter();
  private readonly layout: SketchLayout | undefined;

  constructor(options: EditSessionOptions) {
    this.isReadonly = options.readonly;
    this.history = new EditHistory(options.historyLimit);
    this.layout = options.layout;
    this.importsText = options.imports === "" ? undefined : options.imports;
    this.importedDefs = loadImported(this.importsText);
    ({ doc: this.doc, source: this.source } = this.read(options.code));
    this.pageId = (resolvePage(this.doc, options.page) ?? this.doc.pages[0]).id;
    this.relayout();
  }

  /** The document's text: the text it was read from, with only what was edited written anew. */
  get code(): string {
    this.textCache ??= this.written(this.doc).text;
    return this.textCache;
  }

  /** `doc` written into the text it was read from; a new definition goes into the page shown. */
  private written(doc: SketchDoc) {
    return writePreserving(doc, this.source, { home: doc.pages.find((p) => p.id === this.pageId) });
  }

  get currentPage(): SketchPage {
    if (this.editing) return this.editing.page;
    return this.doc.pages.find((p) => p.id === this.pageId) ?? this.doc.pages[0];
  }

  /** The document page shown, or shown again once the component body is left. */
  get documentPageId(): string {
    return (this.doc.pages.find((p) => p.id === this.pageId) ?? this.doc.pages[0]).id;
  }

  /** Replaces the document; a parse error reaches the caller and leaves everything as it was. */
  setCode(text: string): void {
    const { doc, source } = this.read(text);
    this.doc = doc;
    this.source = source;
    this.selected = new Set();
    this.editing = undefined;
    if (!doc.pages.some((p) => p.id === this.pageId)) this.pageId = doc.pages[0].id;
    this.history.clear();
    this.textCache = undefined;
    this.relayout();
  }

  setImports(text: string | undefined): void {
    const next = text === "" ? undefined : text;
    if (next === this.importsText) return;
    const previous = this.importsText;
    this.importsText = next;
    let read: ReadText;
    try {
      read = this.read(this.code);
    } catch (e) {
      this.importsText = previous;
      throw e;
    }
    this.importedDefs = loadImported(next);
    const doc = read.doc;
    this.doc = doc;
    this.source = read.source;
    if (!doc.pages.some((p) => p.id === this.pageId)) this.pageId = doc.pages[0].id;
    this.rebuildEditingPage();
    this.dropVanishedSelection();
    this.history.clear();
    this.textCache = undefined;
    this.relayout();
  }

  // ---- selection ----

  select(ids: Iterable<string>, how: SelectMode): void {
    const list = [...ids];
    let next: Set<string>;
    if (how === "add") {
      next = new Set([...this.selected, ...list]);
      if (next.size === this.selected.size) return;
    } else if (how === "toggle") {
      next = new Set(this.selected);
      for (const id of list) if (!next.delete(id)) next.add(id);
    } else {
      next = new Set(list);
      if (next.size === this.selected.size && list.every((id) => this.selected.has(id))) return;
    }
    this.selected = next;
    this.emitSelect();
  }

  clearSelection(): void {
    if (this.selected.size === 0) return;
    this.selected = new Set();
    this.emitSelect();
  }

  emitSelect(): void {
    this.events.emit("select", { ids: [...this.selected] });
  }

  dropVanishedSelection(): void {
    const ids = usedIds(this.currentPage.elements);
    this.selected = new Set([...this.selected].filter((id) => ids.has(id)));
  }

  // ---- finding items ----

  pageById(id: string): SketchPage | undefined {
    if (this.editing && id === this.editing.page.id) return this.editing.page;
    return this.doc.pages.find((p) => p.id === id);
  }

  topLevel(id: string): PlacedItem | undefined {
    return this.currentPage.elements.find((i): i is PlacedItem => isPlaced(i) && i.id === id);
  }

  /** Any item of the current page at any depth, the body being edited included. */
  findItem(id: string): PlacedItem | undefined {
    return findDeep(this.currentPage.elements, id);
  }

  /**
   * An item whose own fields an edit may change. Items of an expansion are refused: the next read
   * of the text would expand the component again and drop the edit.
   */
  editable(id: string): PlacedItem | undefined {
    const found = findOutsideExpansions(this.currentPage.elements, id);
    if (found) return found;
    if (this.findItem(id)) this.refuse(`"${id}" belongs to a component instance; edit the component instead`);
    return undefined;
  }

  allIds(): Set<string> {
    const ids = new Set<string>();
    for (const page of this.doc.pages) for (const id of usedIds(page.elements)) ids.add(id);
    if (this.editing) for (const id of usedIds(this.editing.page.elements)) ids.add(id);
    return ids;
  }

  // ---- layout and drawing ----

  relayout(): void {
    const layout = this.layout ?? getDefaultSketchLayout();
    if (!layout?.isReady()) return;
    this.withEditingPage(() => {
      try {
        layout.apply(this.doc);
      } catch (e) {
        // The written boxes stand until the next pass; the user learns why the layout is off.
        this.refuse(`Layout failed: ${e instanceof Error ? e.message : String(e)}`);
      }
    });
  }

  /** Runs `draw` with the body being edited standing among the document's pages. */
  withEditingPage(draw: () => void): void {
    if (!this.editing) return draw();
    const pages = this.doc.pages;
    pages.push(this.editing.page);
    try {
      draw();
    } finally {
      const at = pages.indexOf(this.editing.page);
      if (at >= 0) pages.splice(at, 1);
    }
  }

  // ---- the edit cycle ----

  refuse(message: string): void {
    this.lastRefusal = message;
    this.events.emit("error", { message });
  }

  /**
   * The text before an edit. Inside a transaction nothing is serialised: the transaction took its
   * snapshot when it began. An uncommitted edit outside one keeps a snapshot for its later commit.
   */
  beforeText(commit: boolean): string | undefined {
    if (this.history.inTransaction) return undefined;
    if (!commit) {
      this.history.holdSnapshot(() => this.code);
      return undefined;
    }
    return this.history.pendingSnapshot ?? this.code;
  }

  /**
   * After the tree changed: the body being edited, the layout, the text; then the commit, which
   * reads the document back from its text. Returns how unnamed ids of the shown page moved.
   */
  changed(before: string | undefined, commit = true, layout = true, announceSelection = true): Map<string, string> {
    this.syncEditingBody();
    this.textCache = undefined;
    if (!commit) {
      if (layout) this.relayout();
      return new Map();
    }
    const renames = this.settle(before, announceSelection);
    if (!renames) return new Map();
    const after = this.code;
    if (before !== undefined) this.history.record(before, after);
    this.events.emit("change", { code: after, doc: this.doc });
    return renames;
  }

  /**
   * Writes the text, keeping the user's lines, and reads the document back from it, so ids,
   * expansions and the record of lines agree with the text. A selected item whose unnamed id
   * moved stays selected under the id it now reads as. When the text does not read back, the
   * text from before comes back and the reason is told; the answer is then undefined.
   */
  settle(before: string | undefined, announceSelection = true): Map<string, string> | undefined {
    this.syncEditingBody();
    const old = this.doc;
    const shown: SketchPage | ComponentDef | undefined = this.editing ? this.doc.components.find((c) => c.name === this.editing?.name) : this.currentPage;
    let text: string;
    let renames: Map<string, string>;
    let read: ReadText | undefined;
    try {
      const written = this.written(old);
      text = written.text;
      renames = (shown && written.renames.get(shown)) ?? new Map();
      if (text !== this.source.record.text || renames.size > 0) read = this.read(text);
    } catch (e) {
      // The writer throws plain errors, the reader FendraParseError; both mean the edit cannot stand.
      if (!(e instanceof Error)) throw e;
      if (before !== undefined) this.adopt(this.read(before), old);
      this.textCache = before;
      this.relayout();
      this.refuse(e instanceof FendraParseError ? `The sketch no longer reads back: ${e.message}` : e.message);
      return undefined;
    }
    if (read) this.adopt(read, old);
    this.textCache = text;
    if (renames.size > 0) {
      const next = new Set([...this.selected].map((id) => renames.get(id) ?? id));
      const moved = [...this.selected].some((id) => renames.has(id));
      this.selected = next;
      if (moved && announceSelection) this.emitSelect();
    }
    this.dropVanishedSelection();
    this.relayout();
    return renames;
  }

  /**
   * Reads the document back from its own text, so calls show their expansions as the text gives
   * them. When that fails, the text from before the operation comes back and the reason is told.
   */
  reparse(before: string | undefined): boolean {
    this.textCache = undefined;
    return this.settle(before) !== undefined;
  }

  reparseAndCommit(before: string | undefined): boolean {
    if (!this.reparse(before)) return false;
    this.changed(before);
    return true;
  }

  /** The body being edited, read again from its component after the document changed. */
  rebuildEditingPage(): void {
    if (!this.editing) return;
    const def = this.doc.components.find((c) => c.name === this.editing?.name);
    this.editing = def ? { name: def.name, page: editingPageOf(def) } : undefined;
  }

  // ---- history ----

  undo(): void {
    this.travel(this.history.undo(this.code));
  }

  redo(): void {
    this.travel(this.history.redo(this.code));
  }

  beginTransaction(): void {
    this.history.begin(() => this.code);
  }

  commitTransaction(): void {
    if (this.history.openLevels <= 1) this.settle(this.history.pendingSnapshot);
    this.history.commit(this.code);
    this.events.emit("change", { code: this.code, doc: this.doc });
  }

  // ---- internals ----

  /** Parses a text and keeps where each of its parts stood, for writing edits back into it. */
  private read(text: string): ReadText {
    const record = new SourceRecord(text);
    const doc = parseSketch(text, { raw: shouldParseRaw(text, this.importsText), imports: this.importsText, record });
    return { doc, source: sealSource(record, doc) };
  }

  /** Takes a freshly read document in place of `old`, keeping the shown page where it was. */
  private adopt({ doc, source }: ReadText, old: SketchDoc): void {
    this.importedDefs = loadImported(this.importsText);
    this.doc = doc;
    this.source = source;
    this.pageId = samePage(old, doc, this.pageId).id;
    this.rebuildEditingPage();
    this.textCache = undefined;
  }

  private travel(text: string | undefined): void {
    if (text === undefined) return;
    const { doc, source } = this.read(text);
    const pageBefore = this.currentPage.id;
    const editingBefore = this.editing?.name;
    const old = this.doc;
    this.doc = doc;
    this.source = source;
    this.pageId = samePage(old, doc, this.pageId).id;
    this.rebuildEditingPage();
    this.dropVanishedSelection();
    this.relayout();
    this.textCache = text;
    if (this.currentPage.id !== pageBefore || this.editing?.name !== editingBefore) {
      this.events.emit("page", { pageId: this.currentPage.id });
    }
    this.emitSelect();
    this.events.emit("change", { code: text, doc: this.doc });
  }

  private syncEditingBody(): void {
    if (!this.editing) return;
    const def = this.doc.components.find((c) => c.name === this.editing?.name);
    if (def) def.body = [...this.editing.page.elements, ...this.editing.page.arrows];
  }
}
