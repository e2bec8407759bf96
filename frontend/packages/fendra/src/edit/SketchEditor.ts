// The model behind the visual sketch editor: one parsed document, its selection and current page,
// every editing operation, an undo history of texts, and the components. No DOM here.
import type {
  AttrValue,
  Box,
  ComponentDef,
  ComponentDefaults,
  ComponentInstance,
  ComponentShell,
  SketchDoc,
  SketchElement,
  SketchItem,
  SketchPage,
} from "../model/types";
import { isElementType } from "../model/elementTypes";
import { PARAM_PATTERN, setOwn } from "../model/names";
import { FendraParseError } from "../parse/errors";
import { parseSketch } from "../parse/parseSketch";
import { shouldParseRaw } from "../parse/rawRule";
import { SourceRecord } from "../parse/sourceRecord";
import { sealSource, type SketchSource } from "../serialize/preserve/sketchSource";
import { writePreserving } from "../serialize/preserve/writePreserving";
import { applyAttr } from "./attributes";
import { checkComponentName, cleanParams, ComponentMutationError, takenNameMessage } from "./componentErrors";
import { countCalls, dropParams, removeCalls, renameCalls } from "./componentTree";
import { Emitter, type Listener, type SketchEditorEvent } from "./events";
import { DEFAULT_HISTORY_LIMIT, EditHistory } from "./history";
import {
  boxContains,
  boxesTouch,
  cloneItem,
  findDeep,
  firstFreeId,
  innerItems,
  isPlaced,
  itemBox,
  jointBox,
  placeItem,
  usedIds,
  walkDeep,
  walkInstances,
  type PlacedItem,
} from "./items";
import { getDefaultSketchLayout, type SketchLayout } from "./layoutEngine";
import { planPromotion } from "./promote";
import { reorder, type ReorderKind } from "./reorder";

export type PageRef = number | string;
export type SelectMode = "replace" | "add" | "toggle";
export type ResizeEdge = "nw" | "n" | "ne" | "e" | "se" | "s" | "sw" | "w";

export interface SketchEditorOptions {
  code?: string;
  imports?: string;
  page?: PageRef;
  readonly?: boolean;
  historyLimit?: number;
  /** The layout pass; by default the one registered with `setDefaultSketchLayout`. */
  layout?: SketchLayout;
}

export interface ComponentInfo {
  name: string;
  params: string[];
  origin: "local" | "imported";
  definition: ComponentDef;
  /** Instances on the current page. */
  instanceCount: number;
  hint?: string;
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

interface Commit {
  commit?: boolean;
}

const EDIT_PAGE_PREFIX = "__edit__";
const MIN_SIZE = 16;
const HANDLE_REACH = 7;
const DEFAULT_BODY_BOX = { w: 200, h: 100 };
const DEFAULT_INSTANCE_SIZE = { w: 200, h: 120 };

const coord = (v: number): number => Math.max(0, Math.round(Number.isFinite(v) ? v : 0));

export class SketchEditor {
  private current: SketchDoc;
  /** The text the document was last read from, and what each of its parts looked like then. */
  private source: SketchSource;
  private selected = new Set<string>();
  private pageId: string;
  private isReadonly: boolean;
  private textCache: string | undefined;
  private importsText: string | undefined;
  private importedDefs: ComponentDef[] = [];
  private readonly hints = new Map<string, string>();
  private editing: { name: string; page: SketchPage } | undefined;
  private readonly history: EditHistory;
  private readonly events = new Emitter();
  private readonly layout: SketchLayout | undefined;

  constructor(options: SketchEditorOptions = {}) {
    this.isReadonly = options.readonly ?? false;
    this.history = new EditHistory(options.historyLimit ?? DEFAULT_HISTORY_LIMIT);
    this.layout = options.layout;
    this.importsText = options.imports === "" ? undefined : options.imports;
    this.importedDefs = loadImported(this.importsText);
    ({ doc: this.current, source: this.source } = this.read(options.code ?? ""));
    this.pageId = (resolvePage(this.current, options.page) ?? this.current.pages[0]).id;
    this.relayout();
  }

  // ---- state ----

  get doc(): SketchDoc {
    return this.current;
  }

  /** The document's text: the text it was read from, with only what was edited written anew. */
  get code(): string {
    this.textCache ??= writePreserving(this.current, this.source).text;
    return this.textCache;
  }

  get selection(): ReadonlySet<string> {
    return this.selected;
  }

  get currentPageId(): string {
    return this.currentPage.id;
  }

  get currentPage(): SketchPage {
    if (this.editing) return this.editing.page;
    return this.current.pages.find((p) => p.id === this.pageId) ?? this.current.pages[0];
  }

  get readonly(): boolean {
    return this.isReadonly;
  }

  get canUndo(): boolean {
    return this.history.canUndo;
  }

  get canRedo(): boolean {
    return this.history.canRedo;
  }

  get imports(): string | undefined {
    return this.importsText;
  }

  get editingComponent(): string | undefined {
    return this.editing?.name;
  }

  on<E extends SketchEditorEvent>(event: E, listener: Listener<E>): () => void {
    return this.events.on(event, listener);
  }

  setReadonly(flag: boolean): void {
    this.isReadonly = flag;
  }

  /** Replaces the document; a parse error reaches the caller and leaves everything as it was. */
  setCode(text: string): void {
    const { doc, source } = this.read(text);
    this.current = doc;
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
    let read: { doc: SketchDoc; source: SketchSource };
    try {
      read = this.read(this.code);
    } catch (e) {
      this.importsText = previous;
      throw e;
    }
    this.importedDefs = loadImported(next);
    const doc = read.doc;
    this.current = doc;
    this.source = read.source;
    if (!doc.pages.some((p) => p.id === this.pageId)) this.pageId = doc.pages[0].id;
    this.rebuildEditingPage();
    this.dropVanishedSelection();
    this.history.clear();
    this.textCache = undefined;
    this.relayout();
  }

  // ---- selection and pages ----

  select(ids: Iterable<string>, how: SelectMode = "replace"): void {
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

  setPage(ref?: PageRef): void {
    const page = ref === undefined ? this.current.pages[0] : resolvePage(this.current, ref);
    if (!page || (page.id === this.pageId && !this.editing)) return;
    this.editing = undefined;
    this.pageId = page.id;
    this.selected = new Set();
    this.events.emit("page", { pageId: this.currentPageId });
    this.emitSelect();
  }

  addPage(name?: string): string | undefined {
    if (this.isReadonly) return undefined;
    const before = this.beforeText(true);
    const taken = new Set(this.current.pages.map((p) => p.id));
    let n = this.current.pages.length;
    while (taken.has(`p${n}`)) n++;
    const id = `p${n}`;
    const label = name !== undefined && name.trim() !== "" ? name : `Page ${this.current.pages.length + 1}`;
    this.current.pages.push({ id, name: label, elements: [], arrows: [] });
    this.changed(before);
    return id;
  }

  removePage(id: string): void {
    if (this.isReadonly) return;
    const index = this.current.pages.findIndex((p) => p.id === id);
    if (index < 0) return this.refuse(`Unknown page "${id}"`);
    if (this.current.pages.length === 1) return this.refuse("Cannot remove the last remaining page");
    const before = this.beforeText(true);
    const wasCurrent = this.currentPageIdOnDoc() === id;
    this.current.pages.splice(index, 1);
    if (wasCurrent) {
      this.pageId = this.current.pages[0].id;
      if (!this.editing) this.dropVanishedSelection();
    }
    this.changed(before);
    // Told once the text is read back, under the id the page has from then on.
    if (wasCurrent && !this.editing) this.events.emit("page", { pageId: this.currentPageId });
  }

  renamePage(id: string, name: string): void {
    if (this.isReadonly) return;
    const page = this.current.pages.find((p) => p.id === id);
    if (!page || page.name === name) return;
    const before = this.beforeText(true);
    page.name = name;
    this.changed(before);
  }

  // ---- geometry ----

  move(ids: Iterable<string>, dx: number, dy: number, options: Commit = {}): void {
    if (this.isReadonly) return;
    const commit = options.commit ?? true;
    const found: PlacedItem[] = [];
    for (const id of ids) {
      const item = this.topLevel(id);
      if (item) found.push(item);
      else this.refuse(`Cannot move nested item ${id}`);
    }
    if (found.length === 0) return;
    const before = this.beforeText(commit);
    for (const item of found) placeItem(item, coord(item.x + dx), coord(item.y + dy));
    // Moving a top-level item translates everything layout gave it, which placeItem already did,
    // so a drag step pays for no layout pass.
    this.changed(before, commit, false);
  }

  resize(id: string, edge: ResizeEdge, dx: number, dy: number, origin: Box, options: Commit = {}): void {
    if (this.isReadonly) return;
    const item = this.topLevel(id);
    if (!item) return this.refuse(`Cannot resize nested item ${id}`);
    const commit = options.commit ?? true;
    const before = this.beforeText(commit);
    let { x, y, w, h } = origin;
    if (edge.includes("w") && origin.w - dx >= MIN_SIZE) {
      x = origin.x + dx;
      w = origin.w - dx;
    }
    if (edge.includes("e") && origin.w + dx >= MIN_SIZE) w = origin.w + dx;
    if (edge.includes("n") && origin.h - dy >= MIN_SIZE) {
      y = origin.y + dy;
      h = origin.h - dy;
    }
    if (edge.includes("s") && origin.h + dy >= MIN_SIZE) h = origin.h + dy;
    placeItem(item, coord(x), coord(y));
    const size = (v: number) => Math.max(MIN_SIZE, Math.round(v));
    if (item.w !== "auto") item.w = size(w);
    if (item.h !== "auto") item.h = size(h);
    this.changed(before, commit);
  }

  boxOf(id: string): Box | undefined {
    const item = this.topLevel(id);
    return item ? itemBox(item) : undefined;
  }

  relayout(): void {
    const layout = this.layout ?? getDefaultSketchLayout();
    if (!layout?.isReady()) return;
    this.withEditingPage(() => {
      try {
        layout.apply(this.current);
      } catch (e) {
        // The written boxes stand until the next pass; the user learns why the layout is off.
        this.refuse(`Layout failed: ${e instanceof Error ? e.message : String(e)}`);
      }
    });
  }

  // ---- content ----

  setLabel(id: string, text: string): void {
    if (this.isReadonly) return;
    const item = this.editable(id);
    if (!item || item.kind !== undefined || item.label === text) return;
    const before = this.beforeText(true);
    item.label = text;
    this.changed(before);
  }

  setAttr(id: string, key: string, value: AttrValue | undefined): void {
    if (this.isReadonly) return;
    const item = this.editable(id);
    if (!item || item.kind === "flex-container") return;
    const before = this.beforeText(true);
    const refusal = applyAttr(item, key, value);
    if (refusal !== undefined) return this.refuse(refusal);
    if (item.kind === "component-instance") this.reparseAndCommit(before);
    else this.changed(before);
  }

  addElement(
    type: string,
    x: number,
    y: number,
    options: { w?: number; h?: number; label?: string; page?: string } = {},
  ): string | undefined {
    if (this.isReadonly) return undefined;
    if (!isElementType(type)) {
      this.refuse(`Unknown element type "${type}"`);
      return undefined;
    }
    const page = (options.page !== undefined && this.pageById(options.page)) || this.currentPage;
    const before = this.beforeText(true);
    const id = firstFreeId(`p${pageNumber(page)}e`, usedIds(page.elements));
    const element: SketchElement = {
      id,
      type,
      x: coord(x),
      y: coord(y),
      w: coord(options.w ?? 120),
      h: coord(options.h ?? 36),
      label: options.label ?? "",
      attrs: {},
    };
    page.elements.push(element);
    const renames = this.changed(before);
    return renames.get(id) ?? id;
  }

  removeItems(ids: Iterable<string>): void {
    if (this.isReadonly) return;
    const page = this.currentPage;
    const wanted = new Set(ids);
    const gone = new Set<string>();
    for (const item of page.elements) {
      if (isPlaced(item) && wanted.has(item.id)) for (const i of walkDeep([item])) if (isPlaced(i)) gone.add(i.id);
    }
    if (gone.size === 0) return;
    const before = this.beforeText(true);
    page.elements = page.elements.filter((i) => !(isPlaced(i) && wanted.has(i.id)));
    page.arrows = page.arrows.filter((a) => !gone.has(a.from) && !gone.has(a.to));
    this.selected = new Set([...this.selected].filter((id) => !gone.has(id)));
    this.emitSelect();
    this.changed(before);
  }

  bringToFront(ids?: Iterable<string>): void {
    this.reorderItems("front", ids);
  }

  sendToBack(ids?: Iterable<string>): void {
    this.reorderItems("back", ids);
  }

  bringForward(ids?: Iterable<string>): void {
    this.reorderItems("forward", ids);
  }

  sendBackward(ids?: Iterable<string>): void {
    this.reorderItems("backward", ids);
  }

  duplicateItems(ids?: Iterable<string>): string[] {
    if (this.isReadonly) return [];
    const page = this.currentPage;
    const wanted = new Set(ids ?? this.selected);
    const originals = page.elements.filter(
      (i): i is SketchElement => i.kind === undefined && wanted.has(i.id),
    );
    if (originals.length === 0) return [];
    const before = this.beforeText(true);
    const taken = usedIds(page.elements);
    const prefix = `p${pageNumber(page)}e`;
    const copies = originals.map((el) => {
      const copy = cloneItem(el);
      copy.id = firstFreeId(prefix, taken);
      copy.x = coord(el.x + 12);
      copy.y = coord(el.y + 12);
      // Children get ids of their own, so no two items answer to one id.
      for (const child of copy.children ? walkDeep(copy.children) : []) {
        if (isPlaced(child)) renumber(child, firstFreeId(prefix, taken));
      }
      return copy;
    });
    page.elements.push(...copies);
    this.selected = new Set(copies.map((c) => c.id));
    this.changed(before, true, true, false);
    this.emitSelect();
    return [...this.selected];
  }

  // ---- components ----

  components(): ComponentInfo[] {
    const counts = new Map<string, number>();
    for (const call of walkInstances(this.currentPage.elements)) {
      counts.set(call.componentName, (counts.get(call.componentName) ?? 0) + 1);
    }
    const local = new Set(this.current.components.map((c) => c.name));
    const info = (def: ComponentDef, origin: "local" | "imported"): ComponentInfo => {
      const entry: ComponentInfo = {
        name: def.name,
        params: [...def.params],
        origin,
        definition: def,
        instanceCount: counts.get(def.name) ?? 0,
      };
      const hint = origin === "imported" ? this.hints.get(def.name) : undefined;
      if (hint !== undefined) entry.hint = hint;
      return entry;
    };
    return [
      ...this.current.components.map((d) => info(d, "local")),
      ...this.importedDefs.filter((d) => !local.has(d.name)).map((d) => info(d, "imported")),
    ];
  }

  instances(name?: string): ComponentInstance[] {
    return [...walkInstances(this.currentPage.elements)].filter((c) => name === undefined || c.componentName === name);
  }

  tagImportOrigin(name: string, hint: string): void {
    if (hint === "") this.hints.delete(name);
    else this.hints.set(name, hint);
  }

  createComponent(request: { name: string; params?: readonly string[]; body?: SketchItem[] }): ComponentDef {
    if (this.isReadonly) throw new Error("editor is readonly");
    checkComponentName(request.name);
    const params = cleanParams(request.name, request.params ?? []);
    if (this.componentTaken(request.name)) throw new ComponentMutationError(`Component "${request.name}" already exists`);
    const body: SketchItem[] =
      request.body && request.body.length > 0
        ? request.body.map((i) => cloneItem(i))
        : [{ id: "c0", type: "box", x: 0, y: 0, ...DEFAULT_BODY_BOX, label: "", attrs: {} }];
    const before = this.beforeText(true);
    const def: ComponentDef = { name: request.name, params, body };
    this.current.components.push(def);
    this.changed(before);
    return def;
  }

  deleteComponent(name: string, options: { deleteInstances?: boolean } = {}): void {
    if (this.isReadonly) return;
    if (this.editing?.name === name) return this.refuse(`Cannot delete component "${name}" while editing it`);
    const index = this.current.components.findIndex((c) => c.name === name);
    if (index < 0) return this.refuse(`Unknown component "${name}"`);
    const count = countCalls(this.current, name);
    if (count > 0 && !options.deleteInstances) {
      throw new ComponentMutationError(
        `Cannot delete component "${name}": ${count} instance(s) still reference it. Pass { deleteInstances: true } to drop them.`,
      );
    }
    const before = this.beforeText(true);
    const { removed, bodiesChanged } = removeCalls(this.current, name);
    this.current.components.splice(index, 1);
    this.rebuildEditingPage();
    this.selected = new Set([...this.selected].filter((id) => !removed.has(id)));
    this.emitSelect();
    // Expansions of the components that called it still show it until they are expanded anew.
    if (bodiesChanged) this.reparseAndCommit(before);
    else this.changed(before);
  }

  renameComponent(from: string, to: string): void {
    if (this.isReadonly || from === to) return;
    const def = this.current.components.find((c) => c.name === from);
    if (!def) return;
    checkComponentName(to);
    if (this.componentTaken(to)) throw new ComponentMutationError(takenNameMessage(to));
    const before = this.beforeText(true);
    def.name = to;
    renameCalls(this.current, from, to);
    if (this.editing?.name === from) {
      this.editing = { name: to, page: { ...this.editing.page, id: EDIT_PAGE_PREFIX + to, name: `Editing: ${to}` } };
      this.events.emit("page", { pageId: this.editing.page.id });
    }
    this.changed(before);
  }

  updateComponentDef(
    name: string,
    change: { params?: readonly string[]; shell?: ComponentShell | null; defaults?: ComponentDefaults | null },
  ): void {
    if (this.isReadonly) return;
    const def = this.current.components.find((c) => c.name === name);
    if (!def) return this.refuse(`Unknown component "${name}"`);
    const params = change.params === undefined ? undefined : cleanParams(name, change.params);
    const before = this.beforeText(true);
    if (params !== undefined) {
      def.params = params;
      dropParams(this.current, name, params);
    }
    if (change.shell === null) delete def.shell;
    else if (change.shell !== undefined) def.shell = { ...change.shell };
    if (change.defaults === null) delete def.defaults;
    else if (change.defaults !== undefined) def.defaults = { ...change.defaults };
    this.reparseAndCommit(before);
  }

  addInstance(name: string, x: number, y: number, size: { w?: number; h?: number } = {}): string | undefined {
    if (this.isReadonly) return undefined;
    if (this.editing) {
      this.refuse("Cannot add an instance while editing a component body");
      return undefined;
    }
    if (!this.current.components.some((c) => c.name === name)) {
      this.refuse(`Cannot instantiate "${name}": no such local component`);
      return undefined;
    }
    const before = this.beforeText(true);
    const id = firstFreeId(name, this.allIds());
    const call: ComponentInstance = {
      kind: "component-instance",
      id,
      componentName: name,
      x: coord(x),
      y: coord(y),
      w: coord(size.w ?? DEFAULT_INSTANCE_SIZE.w),
      h: coord(size.h ?? DEFAULT_INSTANCE_SIZE.h),
      params: {},
      expanded: [],
    };
    this.currentPage.elements.push(call);
    return this.reparseAndCommit(before) ? id : undefined;
  }

  updateInstanceParams(id: string, params: Record<string, string>): void {
    if (this.isReadonly) return;
    const call = this.editable(id);
    if (call?.kind !== "component-instance") return;
    const before = this.beforeText(true);
    const next: Record<string, string> = {};
    for (const [key, value] of Object.entries(params)) {
      if (value === "") continue;
      if (!PARAM_PATTERN.test(key)) return this.refuse(`Invalid parameter name "${key}"`);
      setOwn(next, key, value);
    }
    call.params = next;
    this.reparseAndCommit(before);
  }

  promoteToComponent(request: { ids: readonly string[]; name: string; params?: readonly string[] }): {
    instanceId: string;
    componentName: string;
  } {
    if (this.isReadonly) throw new Error("editor is readonly");
    if (this.editing) throw new Error("Cannot promote to component while editing a component body");
    if (request.ids.length === 0) throw new ComponentMutationError("Cannot promote: no items selected");
    checkComponentName(request.name);
    if (this.componentTaken(request.name)) throw new ComponentMutationError(takenNameMessage(request.name));
    const page = this.currentPage;
    const taken = this.allIds();
    const plan = planPromotion(page, request.ids, request.name, request.params, firstFreeId(request.name, taken));
    const before = this.beforeText(true);
    const touched = new Set<string>();
    for (const item of page.elements) {
      if (isPlaced(item) && plan.lifted.has(item.id)) for (const i of walkDeep([item])) if (isPlaced(i)) touched.add(i.id);
    }
    page.elements = page.elements.filter((i) => !(isPlaced(i) && plan.lifted.has(i.id)));
    page.arrows = page.arrows.filter((a) => !touched.has(a.from) && !touched.has(a.to));
    this.current.components.push(plan.def);
    page.elements.push(plan.call);
    if (!this.reparse(before)) throw new Error(this.lastRefusal ?? "Cannot promote the selection");
    const first = this.instances(request.name)[0];
    this.selected = new Set(first ? [first.id] : []);
    this.emitSelect();
    this.changed(before);
    return { instanceId: first?.id ?? plan.call.id, componentName: request.name };
  }

  enterComponentEditMode(name: string): void {
    if (this.isReadonly || this.editing?.name === name) return;
    const def = this.current.components.find((c) => c.name === name);
    if (!def) return this.refuse(`Cannot edit unknown or imported component "${name}"`);
    this.editing = { name, page: editingPageOf(def) };
    this.selected = new Set();
    this.emitSelect();
    this.events.emit("page", { pageId: this.editing.page.id });
    this.relayout();
  }

  exitComponentEditMode(): void {
    if (!this.editing) return;
    this.editing = undefined;
    this.selected = new Set();
    this.emitSelect();
    this.events.emit("page", { pageId: this.currentPageId });
    this.relayout();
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
    this.events.emit("change", { code: this.code, doc: this.current });
  }

  // ---- hit tests ----

  hitTestTop(x: number, y: number): PlacedItem | undefined {
    const items = this.currentPage.elements;
    for (let i = items.length - 1; i >= 0; i--) {
      const item = items[i];
      if (isPlaced(item) && boxContains(itemBox(item), x, y)) return item;
    }
    return undefined;
  }

  /** The items under the point from the top-level one down to the deepest. */
  hitTestPath(x: number, y: number): PlacedItem[] {
    const top = this.hitTestTop(x, y);
    if (!top) return [];
    const path: PlacedItem[] = [top];
    for (;;) {
      const parent = path[path.length - 1];
      const inner = innerItems(parent);
      let next: PlacedItem | undefined;
      for (let i = inner.length - 1; i >= 0 && !next; i--) {
        const child = inner[i];
        if (isPlaced(child) && boxContains(childBox(parent, child), x, y)) next = child;
      }
      if (!next) return path;
      path.push(next);
    }
  }

  hitTestLeaf(x: number, y: number): PlacedItem | undefined {
    const path = this.hitTestPath(x, y);
    return path[path.length - 1];
  }

  hitHandle(x: number, y: number): { edge: ResizeEdge } | undefined {
    const box = this.selectionBox();
    if (!box) return undefined;
    for (const [edge, hx, hy] of handlePoints(box)) {
      if (Math.abs(x - hx) <= HANDLE_REACH && Math.abs(y - hy) <= HANDLE_REACH) return { edge };
    }
    return undefined;
  }

  selectionBox(): Box | undefined {
    const items = this.currentPage.elements.filter((i): i is PlacedItem => isPlaced(i) && this.selected.has(i.id));
    return jointBox(items.map(itemBox));
  }

  itemsInRect(rect: Box): string[] {
    const r = normaliseRect(rect);
    return this.currentPage.elements
      .filter((i): i is PlacedItem => isPlaced(i) && boxesTouch(itemBox(i), r))
      .map((i) => i.id);
  }

  /** Any item of the current page at any depth, the body being edited included. */
  findItem(id: string): PlacedItem | undefined {
    return findDeep(this.currentPage.elements, id);
  }

  render(painter: SketchPainter, width: number, height: number, options: { hoveredId?: string; zoom?: number } = {}): void {
    this.withEditingPage(() =>
      painter.render(this.current, {
        width,
        height,
        page: this.currentPage.id,
        selectedIds: this.selected,
        ...(options.hoveredId !== undefined ? { hoveredId: options.hoveredId } : {}),
        ...(options.zoom !== undefined ? { zoom: options.zoom } : {}),
      }),
    );
  }

  // ---- internals ----

  private lastRefusal: string | undefined;

  /** Parses a text and keeps where each of its parts stood, for writing edits back into it. */
  private read(text: string): { doc: SketchDoc; source: SketchSource } {
    const record = new SourceRecord(text);
    const doc = parseSketch(text, { raw: shouldParseRaw(text, this.importsText), imports: this.importsText, record });
    return { doc, source: sealSource(record, doc) };
  }

  private refuse(message: string): void {
    this.lastRefusal = message;
    this.events.emit("error", { message });
  }

  private emitSelect(): void {
    this.events.emit("select", { ids: [...this.selected] });
  }

  /**
   * The text before an edit. Inside a transaction nothing is serialised: the transaction took its
   * snapshot when it began. An uncommitted edit outside one keeps a snapshot for its later commit.
   */
  private beforeText(commit: boolean): string | undefined {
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
  private changed(before: string | undefined, commit = true, layout = true, announceSelection = true): Map<string, string> {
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
    this.events.emit("change", { code: after, doc: this.current });
    return renames;
  }

  /**
   * Writes the text, keeping the user's lines, and reads the document back from it, so ids,
   * expansions and the record of lines agree with the text. A selected item whose unnamed id
   * moved stays selected under the id it now reads as. When the text does not read back, the
   * text from before comes back and the reason is told; the answer is then undefined.
   */
  private settle(before: string | undefined, announceSelection = true): Map<string, string> | undefined {
    this.syncEditingBody();
    const old = this.current;
    const shown: SketchPage | ComponentDef | undefined = this.editing ? this.current.components.find((c) => c.name === this.editing?.name) : this.currentPage;
    let text: string;
    let renames: Map<string, string>;
    let read: { doc: SketchDoc; source: SketchSource } | undefined;
    try {
      const written = writePreserving(old, this.source);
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
  private reparse(before: string | undefined): boolean {
    this.textCache = undefined;
    return this.settle(before) !== undefined;
  }

  private reparseAndCommit(before: string | undefined): boolean {
    if (!this.reparse(before)) return false;
    this.changed(before);
    return true;
  }

  /** Takes a freshly read document in place of `old`, keeping the shown page where it was. */
  private adopt({ doc, source }: { doc: SketchDoc; source: SketchSource }, old: SketchDoc): void {
    this.importedDefs = loadImported(this.importsText);
    this.current = doc;
    this.source = source;
    this.pageId = samePage(old, doc, this.pageId).id;
    this.rebuildEditingPage();
    this.textCache = undefined;
  }

  private travel(text: string | undefined): void {
    if (text === undefined) return;
    const { doc, source } = this.read(text);
    const pageBefore = this.currentPageId;
    const editingBefore = this.editing?.name;
    const old = this.current;
    this.current = doc;
    this.source = source;
    this.pageId = samePage(old, doc, this.pageId).id;
    this.rebuildEditingPage();
    this.dropVanishedSelection();
    this.relayout();
    this.textCache = text;
    if (this.currentPageId !== pageBefore || this.editing?.name !== editingBefore) {
      this.events.emit("page", { pageId: this.currentPageId });
    }
    this.emitSelect();
    this.events.emit("change", { code: text, doc: this.current });
  }

  private rebuildEditingPage(): void {
    if (!this.editing) return;
    const def = this.current.components.find((c) => c.name === this.editing?.name);
    this.editing = def ? { name: def.name, page: editingPageOf(def) } : undefined;
  }

  private syncEditingBody(): void {
    if (!this.editing) return;
    const def = this.current.components.find((c) => c.name === this.editing?.name);
    if (def) def.body = [...this.editing.page.elements, ...this.editing.page.arrows];
  }

  private withEditingPage(draw: () => void): void {
    if (!this.editing) return draw();
    const pages = this.current.pages;
    pages.push(this.editing.page);
    try {
      draw();
    } finally {
      const at = pages.indexOf(this.editing.page);
      if (at >= 0) pages.splice(at, 1);
    }
  }

  private dropVanishedSelection(): void {
    const ids = usedIds(this.currentPage.elements);
    this.selected = new Set([...this.selected].filter((id) => ids.has(id)));
  }

  private currentPageIdOnDoc(): string {
    return (this.current.pages.find((p) => p.id === this.pageId) ?? this.current.pages[0]).id;
  }

  private pageById(id: string): SketchPage | undefined {
    if (this.editing && id === this.editing.page.id) return this.editing.page;
    return this.current.pages.find((p) => p.id === id);
  }

  private topLevel(id: string): PlacedItem | undefined {
    return this.currentPage.elements.find((i): i is PlacedItem => isPlaced(i) && i.id === id);
  }

  /**
   * An item whose own fields an edit may change. Items of an expansion are refused: the next read
   * of the text would expand the component again and drop the edit.
   */
  private editable(id: string): PlacedItem | undefined {
    const found = findOutsideExpansions(this.currentPage.elements, id);
    if (found) return found;
    if (this.findItem(id)) this.refuse(`"${id}" belongs to a component instance; edit the component instead`);
    return undefined;
  }

  private allIds(): Set<string> {
    const ids = new Set<string>();
    for (const page of this.current.pages) for (const id of usedIds(page.elements)) ids.add(id);
    if (this.editing) for (const id of usedIds(this.editing.page.elements)) ids.add(id);
    return ids;
  }

  /** Local and imported names alike: a local one would silently replace the imported one's calls. */
  private componentTaken(name: string): boolean {
    return this.current.components.some((c) => c.name === name) || this.importedDefs.some((c) => c.name === name);
  }

  private reorderItems(kind: ReorderKind, ids?: Iterable<string>): void {
    if (this.isReadonly) return;
    const page = this.currentPage;
    const wanted = new Set(ids ?? this.selected);
    const chosen = (i: SketchItem) => isPlaced(i) && wanted.has(i.id);
    const next = reorder(page.elements, chosen, kind);
    if (next.every((item, i) => item === page.elements[i])) return;
    const before = this.beforeText(true);
    page.elements = next;
    this.changed(before);
  }
}

function editingPageOf(def: ComponentDef): SketchPage {
  return {
    id: EDIT_PAGE_PREFIX + def.name,
    name: `Editing: ${def.name}`,
    elements: def.body.filter((i): i is SketchItem => i.kind !== "arrow"),
    arrows: def.body.filter((i) => i.kind === "arrow"),
  };
}

function loadImported(text: string | undefined): ComponentDef[] {
  if (text === undefined) return [];
  try {
    return parseSketch(text).components;
  } catch (e) {
    // Imports that do not read offer no components; the page's own text still reads without them.
    if (e instanceof FendraParseError) return [];
    throw e;
  }
}

/**
 * The page of a freshly read document that shows what `pageId` showed. Page ids are given anew by
 * every read, so the same place with the same name comes first, then the same id.
 */
function samePage(old: SketchDoc, doc: SketchDoc, pageId: string): SketchPage {
  const index = old.pages.findIndex((p) => p.id === pageId);
  const atIndex = index >= 0 ? doc.pages[index] : undefined;
  if (atIndex && atIndex.name === old.pages[index].name) return atIndex;
  return doc.pages.find((p) => p.id === pageId) ?? doc.pages[0];
}

function resolvePage(doc: SketchDoc, ref: PageRef | undefined): SketchPage | undefined {
  if (ref === undefined) return undefined;
  if (typeof ref === "number") return doc.pages[ref];
  return doc.pages.find((p) => p.id === ref) ?? doc.pages.find((p) => p.name === ref);
}

/** P of a page id "pP"; the editing page and odd ids count as 0. */
function pageNumber(page: SketchPage): number {
  const m = /^p(\d+)$/.exec(page.id);
  return m ? Number(m[1]) : 0;
}

function renumber(item: PlacedItem, id: string): void {
  const old = item.id;
  item.id = id;
  if (item.kind === "component-instance") {
    for (const inner of walkDeep(item.expanded)) {
      if (isPlaced(inner) && inner.id.startsWith(`${old}.`)) inner.id = id + inner.id.slice(old.length);
    }
  }
}

function findOutsideExpansions(items: readonly SketchItem[], id: string): PlacedItem | undefined {
  for (const item of items) {
    if (!isPlaced(item)) continue;
    if (item.id === id) return item;
    if (item.kind === "component-instance") continue;
    const inner = findOutsideExpansions(innerItems(item), id);
    if (inner) return inner;
  }
  return undefined;
}

/** A child's box; children of a plain element that layout has not placed sit relative to it. */
function childBox(parent: PlacedItem, child: PlacedItem): Box {
  const box = itemBox(child);
  if (child.computed || parent.kind !== undefined) return box;
  const origin = itemBox(parent);
  return { ...box, x: box.x + origin.x, y: box.y + origin.y };
}

function handlePoints(b: Box): [ResizeEdge, number, number][] {
  const cx = b.x + b.w / 2;
  const cy = b.y + b.h / 2;
  const r = b.x + b.w;
  const bottom = b.y + b.h;
  return [
    ["nw", b.x, b.y],
    ["n", cx, b.y],
    ["ne", r, b.y],
    ["e", r, cy],
    ["se", r, bottom],
    ["s", cx, bottom],
    ["sw", b.x, bottom],
    ["w", b.x, cy],
  ];
}

function normaliseRect(r: Box): Box {
  return {
    x: Math.min(r.x, r.x + r.w),
    y: Math.min(r.y, r.y + r.h),
    w: Math.abs(r.w),
    h: Math.abs(r.h),
  };
}
