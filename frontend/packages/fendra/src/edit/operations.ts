// The operations on the items of the shown page: placing and sizing them, their labels and
// attributes, adding, removing, duplicating and restacking them.
import type { AttrValue, Box, SketchElement, SketchItem } from "../model/types";
import { isElementType } from "../model/elementTypes";
import { applyAttr } from "./attributes";
import type { EditSession } from "./editSession";
import type { ResizeEdge } from "./hitTests";
import { cloneItem, coord, firstFreeId, isPlaced, placeItem, usedIds, walkDeep, type PlacedItem } from "./items";
import { pageNumber } from "./pages";
import { reorder, type ReorderKind } from "./reorder";

export interface Commit {
  commit?: boolean;
}

/** A new element's size and label, and the page it goes on (by default the shown one). */
export interface NewElement {
  w?: number;
  h?: number;
  label?: string;
  page?: string;
}

const MIN_SIZE = 16;
/** How far a copy sits from its original, right and down. */
const DUPLICATE_OFFSET = 12;

export class ItemOperations {
  constructor(private readonly session: EditSession) {}

  move(ids: Iterable<string>, dx: number, dy: number, options: Commit = {}): void {
    const s = this.session;
    if (s.isReadonly) return;
    const commit = options.commit ?? true;
    const found: PlacedItem[] = [];
    for (const id of ids) {
      const item = s.topLevel(id);
      if (item) found.push(item);
      else s.refuse(`Cannot move nested item ${id}`);
    }
    if (found.length === 0) return;
    const before = s.beforeText(commit);
    for (const item of found) placeItem(item, coord(item.x + dx), coord(item.y + dy));
    // Moving a top-level item translates everything layout gave it, which placeItem already did,
    // so a drag step pays for no layout pass.
    s.changed(before, commit, false);
  }

  resize(id: string, edge: ResizeEdge, dx: number, dy: number, origin: Box, options: Commit = {}): void {
    const s = this.session;
    if (s.isReadonly) return;
    const item = s.topLevel(id);
    if (!item) return s.refuse(`Cannot resize nested item ${id}`);
    const commit = options.commit ?? true;
    const before = s.beforeText(commit);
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
    s.changed(before, commit);
  }

  setLabel(id: string, text: string): void {
    const s = this.session;
    if (s.isReadonly) return;
    const item = s.editable(id);
    if (!item || item.kind !== undefined || item.label === text) return;
    const before = s.beforeText(true);
    item.label = text;
    s.changed(before);
  }

  setAttr(id: string, key: string, value: AttrValue | undefined): void {
    const s = this.session;
    if (s.isReadonly) return;
    const item = s.editable(id);
    if (!item || item.kind === "flex-container") return;
    const before = s.beforeText(true);
    const refusal = applyAttr(item, key, value);
    if (refusal !== undefined) return s.refuse(refusal);
    if (item.kind === "component-instance") s.reparseAndCommit(before);
    else s.changed(before);
  }

  addElement(type: string, x: number, y: number, options: NewElement = {}): string | undefined {
    const s = this.session;
    if (s.isReadonly) return undefined;
    if (!isElementType(type)) {
      s.refuse(`Unknown element type "${type}"`);
      return undefined;
    }
    const page = (options.page !== undefined && s.pageById(options.page)) || s.currentPage;
    const before = s.beforeText(true);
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
    const renames = s.changed(before);
    return renames.get(id) ?? id;
  }

  remove(ids: Iterable<string>): void {
    const s = this.session;
    if (s.isReadonly) return;
    const page = s.currentPage;
    const wanted = new Set(ids);
    const gone = new Set<string>();
    for (const item of page.elements) {
      if (isPlaced(item) && wanted.has(item.id)) for (const i of walkDeep([item])) if (isPlaced(i)) gone.add(i.id);
    }
    if (gone.size === 0) return;
    const before = s.beforeText(true);
    page.elements = page.elements.filter((i) => !(isPlaced(i) && wanted.has(i.id)));
    page.arrows = page.arrows.filter((a) => !gone.has(a.from) && !gone.has(a.to));
    s.selected = new Set([...s.selected].filter((id) => !gone.has(id)));
    s.emitSelect();
    s.changed(before);
  }

  /** Copies of the top-level elements beside them, selected in their place. */
  duplicate(ids?: Iterable<string>): string[] {
    const s = this.session;
    if (s.isReadonly) return [];
    const page = s.currentPage;
    const wanted = new Set(ids ?? s.selected);
    const originals = page.elements.filter((i): i is SketchElement => i.kind === undefined && wanted.has(i.id));
    if (originals.length === 0) return [];
    const before = s.beforeText(true);
    const taken = usedIds(page.elements);
    const prefix = `p${pageNumber(page)}e`;
    const copies = originals.map((el) => {
      const copy = cloneItem(el);
      copy.id = firstFreeId(prefix, taken);
      copy.x = coord(el.x + DUPLICATE_OFFSET);
      copy.y = coord(el.y + DUPLICATE_OFFSET);
      // Children get ids of their own, so no two items answer to one id.
      for (const child of copy.children ? walkDeep(copy.children) : []) {
        if (isPlaced(child)) renumber(child, firstFreeId(prefix, taken));
      }
      return copy;
    });
    page.elements.push(...copies);
    s.selected = new Set(copies.map((c) => c.id));
    s.changed(before, true, true, false);
    s.emitSelect();
    return [...s.selected];
  }

  /** Restacks the items (by default the selection) among the page's top-level items. */
  reorder(kind: ReorderKind, ids?: Iterable<string>): void {
    const s = this.session;
    if (s.isReadonly) return;
    const page = s.currentPage;
    const wanted = new Set(ids ?? s.selected);
    const chosen = (i: SketchItem) => isPlaced(i) && wanted.has(i.id);
    const next = reorder(page.elements, chosen, kind);
    if (next.every((item, i) => item === page.elements[i])) return;
    const before = s.beforeText(true);
    page.elements = next;
    s.changed(before);
  }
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
