// The model behind the visual sketch editor: one parsed document, its selection and current page,
// every editing operation, an undo history of texts, and the components. No DOM here. The editor
// is the one face of its parts: the session (the document and the edit cycle), the pages, the
// operations on items, the components and the hit tests.
import type {
  AttrValue,
  Box,
  ComponentDef,
  ComponentDefaults,
  ComponentInstance,
  ComponentShell,
  SketchDoc,
  SketchItem,
  SketchPage,
} from "../model/types";
import { ComponentEdits, type ComponentInfo } from "./components";
import { EditSession, type SelectMode } from "./editSession";
import type { Listener, SketchEditorEvent } from "./events";
import { DEFAULT_HISTORY_LIMIT } from "./history";
import { hitHandle, hitTestPath, hitTestTop, itemsInRect, selectionBox, type ResizeEdge } from "./hitTests";
import { itemBox, type PlacedItem } from "./items";
import type { SketchLayout } from "./layoutEngine";
import { ItemOperations, type Commit, type NewElement } from "./operations";
import { PageEdits, type PageRef } from "./pages";

export type { ComponentInfo, PageRef, ResizeEdge, SelectMode };

export interface SketchEditorOptions {
  code?: string;
  imports?: string;
  page?: PageRef;
  readonly?: boolean;
  historyLimit?: number;
  /** The layout pass; by default the one registered with `setDefaultSketchLayout`. */
  layout?: SketchLayout;
}

/** What the editor hands a renderer: the page to draw and the state to show on it. */
export interface SketchRenderOptions {
  width: number;
  height: number;
  page: string;
  selectedIds: ReadonlySet<string>;
  hoveredId?: string;
  zoom?: number;
}

export interface SketchPainter {
  render(doc: SketchDoc, options: SketchRenderOptions): void;
}

export class SketchEditor {
  private readonly session: EditSession;
  private readonly pages: PageEdits;
  private readonly items: ItemOperations;
  private readonly componentEdits: ComponentEdits;

  constructor(options: SketchEditorOptions = {}) {
    this.session = new EditSession({
      code: options.code ?? "",
      imports: options.imports,
      page: options.page,
      readonly: options.readonly ?? false,
      historyLimit: options.historyLimit ?? DEFAULT_HISTORY_LIMIT,
      layout: options.layout,
    });
    this.pages = new PageEdits(this.session);
    this.items = new ItemOperations(this.session);
    this.componentEdits = new ComponentEdits(this.session);
  }

  // ---- state ----

  get doc(): SketchDoc {
    return this.session.doc;
  }

  /** The document's text: the text it was read from, with only what was edited written anew. */
  get code(): string {
    return this.session.code;
  }

  get selection(): ReadonlySet<string> {
    return this.session.selected;
  }

  get currentPageId(): string {
    return this.session.currentPage.id;
  }

  get currentPage(): SketchPage {
    return this.session.currentPage;
  }

  get readonly(): boolean {
    return this.session.isReadonly;
  }

  get canUndo(): boolean {
    return this.session.history.canUndo;
  }

  get canRedo(): boolean {
    return this.session.history.canRedo;
  }

  get imports(): string | undefined {
    return this.session.importsText;
  }

  get editingComponent(): string | undefined {
    return this.session.editing?.name;
  }

  on<E extends SketchEditorEvent>(event: E, listener: Listener<E>): () => void {
    return this.session.events.on(event, listener);
  }

  setReadonly(flag: boolean): void {
    this.session.isReadonly = flag;
  }

  /** Replaces the document; a parse error reaches the caller and leaves everything as it was. */
  setCode(text: string): void {
    this.session.setCode(text);
  }

  setImports(text: string | undefined): void {
    this.session.setImports(text);
  }

  // ---- selection and pages ----

  select(ids: Iterable<string>, how: SelectMode = "replace"): void {
    this.session.select(ids, how);
  }

  clearSelection(): void {
    this.session.clearSelection();
  }

  setPage(ref?: PageRef): void {
    this.pages.show(ref);
  }

  addPage(name?: string): string | undefined {
    return this.pages.add(name);
  }

  removePage(id: string): void {
    this.pages.remove(id);
  }

  renamePage(id: string, name: string): void {
    this.pages.rename(id, name);
  }

  // ---- geometry ----

  move(ids: Iterable<string>, dx: number, dy: number, options: Commit = {}): void {
    this.items.move(ids, dx, dy, options);
  }

  resize(id: string, edge: ResizeEdge, dx: number, dy: number, origin: Box, options: Commit = {}): void {
    this.items.resize(id, edge, dx, dy, origin, options);
  }

  boxOf(id: string): Box | undefined {
    const item = this.session.topLevel(id);
    return item ? itemBox(item) : undefined;
  }

  relayout(): void {
    this.session.relayout();
  }

  // ---- content ----

  setLabel(id: string, text: string): void {
    this.items.setLabel(id, text);
  }

  setAttr(id: string, key: string, value: AttrValue | undefined): void {
    this.items.setAttr(id, key, value);
  }

  addElement(type: string, x: number, y: number, options: NewElement = {}): string | undefined {
    return this.items.addElement(type, x, y, options);
  }

  removeItems(ids: Iterable<string>): void {
    this.items.remove(ids);
  }

  bringToFront(ids?: Iterable<string>): void {
    this.items.reorder("front", ids);
  }

  sendToBack(ids?: Iterable<string>): void {
    this.items.reorder("back", ids);
  }

  bringForward(ids?: Iterable<string>): void {
    this.items.reorder("forward", ids);
  }

  sendBackward(ids?: Iterable<string>): void {
    this.items.reorder("backward", ids);
  }

  duplicateItems(ids?: Iterable<string>): string[] {
    return this.items.duplicate(ids);
  }

  // ---- components ----

  components(): ComponentInfo[] {
    return this.componentEdits.list();
  }

  instances(name?: string): ComponentInstance[] {
    return this.componentEdits.instances(name);
  }

  tagImportOrigin(name: string, hint: string): void {
    this.componentEdits.tagImportOrigin(name, hint);
  }

  createComponent(request: { name: string; params?: readonly string[]; body?: SketchItem[] }): ComponentDef {
    return this.componentEdits.create(request);
  }

  deleteComponent(name: string, options: { deleteInstances?: boolean } = {}): void {
    this.componentEdits.delete(name, options);
  }

  renameComponent(from: string, to: string): void {
    this.componentEdits.rename(from, to);
  }

  updateComponentDef(
    name: string,
    change: { params?: readonly string[]; shell?: ComponentShell | null; defaults?: ComponentDefaults | null },
  ): void {
    this.componentEdits.updateDef(name, change);
  }

  addInstance(name: string, x: number, y: number, size: { w?: number; h?: number } = {}): string | undefined {
    return this.componentEdits.addInstance(name, x, y, size);
  }

  updateInstanceParams(id: string, params: Record<string, string>): void {
    this.componentEdits.updateInstanceParams(id, params);
  }

  promoteToComponent(request: { ids: readonly string[]; name: string; params?: readonly string[] }): {
    instanceId: string;
    componentName: string;
  } {
    return this.componentEdits.promote(request);
  }

  enterComponentEditMode(name: string): void {
    this.componentEdits.enterEditMode(name);
  }

  exitComponentEditMode(): void {
    this.componentEdits.exitEditMode();
  }

  // ---- history ----

  undo(): void {
    this.session.undo();
  }

  redo(): void {
    this.session.redo();
  }

  beginTransaction(): void {
    this.session.beginTransaction();
  }

  commitTransaction(): void {
    this.session.commitTransaction();
  }

  // ---- hit tests ----

  hitTestTop(x: number, y: number): PlacedItem | undefined {
    return hitTestTop(this.session.currentPage, x, y);
  }

  /** The items under the point from the top-level one down to the deepest. */
  hitTestPath(x: number, y: number): PlacedItem[] {
    return hitTestPath(this.session.currentPage, x, y);
  }

  hitTestLeaf(x: number, y: number): PlacedItem | undefined {
    return this.hitTestPath(x, y).at(-1);
  }

  hitHandle(x: number, y: number): { edge: ResizeEdge } | undefined {
    return hitHandle(this.session.currentPage, this.session.selected, x, y);
  }

  selectionBox(): Box | undefined {
    return selectionBox(this.session.currentPage, this.session.selected);
  }

  itemsInRect(rect: Box): string[] {
    return itemsInRect(this.session.currentPage, rect);
  }

  /** Any item of the current page at any depth, the body being edited included. */
  findItem(id: string): PlacedItem | undefined {
    return this.session.findItem(id);
  }

  render(painter: SketchPainter, width: number, height: number, options: { hoveredId?: string; zoom?: number } = {}): void {
    const s = this.session;
    s.withEditingPage(() =>
      painter.render(s.doc, {
        width,
        height,
        page: s.currentPage.id,
        selectedIds: s.selected,
        ...(options.hoveredId !== undefined ? { hoveredId: options.hoveredId } : {}),
        ...(options.zoom !== undefined ? { zoom: options.zoom } : {}),
      }),
    );
  }
}
