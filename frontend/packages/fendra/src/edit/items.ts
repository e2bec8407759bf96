// Walking, finding, measuring and moving the items of a sketch tree.
import type { Box, ComponentInstance, SketchItem } from "../model/types";

/** An item that has a place on the canvas (slot markers have none). */
export type PlacedItem = Exclude<SketchItem, { kind: "slot" }>;

export const isPlaced = (item: SketchItem): item is PlacedItem => item.kind !== "slot";

/** The box layout gave an item, else the one the text wrote ("auto" counting as 0). */
export function itemBox(item: PlacedItem): Box {
  if (item.computed) return { ...item.computed };
  const size = (v: number | "auto") => (typeof v === "number" ? v : 0);
  return { x: item.x, y: item.y, w: size(item.w), h: size(item.h) };
}

export function jointBox(boxes: readonly Box[]): Box | undefined {
  if (boxes.length === 0) return undefined;
  const x = Math.min(...boxes.map((b) => b.x));
  const y = Math.min(...boxes.map((b) => b.y));
  const right = Math.max(...boxes.map((b) => b.x + b.w));
  const bottom = Math.max(...boxes.map((b) => b.y + b.h));
  return { x, y, w: right - x, h: bottom - y };
}

export const boxContains = (b: Box, x: number, y: number): boolean =>
  x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h;

export const boxesTouch = (a: Box, b: Box): boolean =>
  a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;

/** The items directly inside an item: a container's children, a call's expansion, an element's children. */
export function innerItems(item: SketchItem): readonly SketchItem[] {
  switch (item.kind) {
    case "slot":
      return [];
    case "flex-container":
      return item.children;
    case "component-instance":
      return item.expanded;
    default:
      return item.children ?? [];
  }
}

/** Every item at any depth, depth first, through children and expansions. */
export function* walkDeep(items: readonly SketchItem[]): Generator<SketchItem> {
  for (const item of items) {
    yield item;
    yield* walkDeep(innerItems(item));
  }
}

export function findDeep(items: readonly SketchItem[], id: string): PlacedItem | undefined {
  for (const item of walkDeep(items)) if (isPlaced(item) && item.id === id) return item;
  return undefined;
}

/** Component calls, descending into containers and element children but not into expansions. */
export function* walkInstances(items: readonly SketchItem[]): Generator<ComponentInstance> {
  for (const item of items) {
    if (item.kind === "component-instance") yield item;
    else if (item.kind === "flex-container") yield* walkInstances(item.children);
    else if (item.kind === undefined && item.children) yield* walkInstances(item.children);
  }
}

/** Every id used at any depth. */
export function usedIds(items: readonly SketchItem[]): Set<string> {
  const ids = new Set<string>();
  for (const item of walkDeep(items)) if (isPlaced(item)) ids.add(item.id);
  return ids;
}

/** `prefix` and the first number from 0 that `taken` does not hold; the id is then taken. */
export function firstFreeId(prefix: string, taken: Set<string>): string {
  for (let i = 0; ; i++) {
    const id = `${prefix}${i}`;
    if (!taken.has(id)) {
      taken.add(id);
      return id;
    }
  }
}

function shiftComputed(item: SketchItem, dx: number, dy: number): void {
  if (item.kind === "slot") return;
  if (item.computed) item.computed = { ...item.computed, x: item.computed.x + dx, y: item.computed.y + dy };
  for (const inner of innerItems(item)) shiftComputed(inner, dx, dy);
}

/**
 * Moves a call's expansion the way expanding it again at the new place would: its items carry page
 * coordinates, except the children of a plain element, which stay relative to it.
 */
function shiftExpansion(items: readonly SketchItem[], dx: number, dy: number): void {
  for (const item of items) {
    if (item.kind === "slot") continue;
    item.x += dx;
    item.y += dy;
    if (item.kind === "flex-container") shiftExpansion(item.children, dx, dy);
    else if (item.kind === "component-instance") shiftExpansion(item.expanded, dx, dy);
  }
}

/**
 * Puts a top-level item at a new written position. Laid-out boxes inside it move along, so the
 * picture is right before the next layout pass; a call's expansion moves with the call.
 */
export function placeItem(item: PlacedItem, x: number, y: number): void {
  const dx = x - item.x;
  const dy = y - item.y;
  if (dx === 0 && dy === 0) return;
  item.x = x;
  item.y = y;
  if (item.kind === "component-instance") shiftExpansion(item.expanded, dx, dy);
  shiftComputed(item, dx, dy);
}

/** A deep copy without laid-out boxes. */
export function cloneItem<T extends SketchItem>(item: T): T {
  const copy = structuredClone(item);
  for (const inner of walkDeep([copy])) if (inner.kind !== "slot") delete inner.computed;
  return copy;
}

/** A position or size as the text keeps it: a whole number, never negative. */
export const coord = (v: number): number => Math.max(0, Math.round(Number.isFinite(v) ? v : 0));

/** An item found at any depth except inside a call's expansion, which the next read expands anew. */
export function findOutsideExpansions(items: readonly SketchItem[], id: string): PlacedItem | undefined {
  for (const item of items) {
    if (!isPlaced(item)) continue;
    if (item.id === id) return item;
    if (item.kind === "component-instance") continue;
    const inner = findOutsideExpansions(innerItems(item), id);
    if (inner) return inner;
  }
  return undefined;
}
