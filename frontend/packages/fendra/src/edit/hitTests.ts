// What lies under a point or inside a rectangle of a page: items from the top one down to the
// deepest, the selection's resize handles and its joint box.
import type { Box, SketchPage } from "../model/types";
import { boxContains, boxesTouch, innerItems, isPlaced, itemBox, jointBox, type PlacedItem } from "./items";

export type ResizeEdge = "nw" | "n" | "ne" | "e" | "se" | "s" | "sw" | "w";

/** How far from a handle's centre a pointer still takes the handle. */
const HANDLE_REACH = 7;

/** The top-level item under the point, the one drawn last first. */
export function hitTestTop(page: SketchPage, x: number, y: number): PlacedItem | undefined {
  const items = page.elements;
  for (let i = items.length - 1; i >= 0; i--) {
    const item = items[i];
    if (isPlaced(item) && boxContains(itemBox(item), x, y)) return item;
  }
  return undefined;
}

/** The items under the point from the top-level one down to the deepest. */
export function hitTestPath(page: SketchPage, x: number, y: number): PlacedItem[] {
  const top = hitTestTop(page, x, y);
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

export function selectionBox(page: SketchPage, selected: ReadonlySet<string>): Box | undefined {
  const items = page.elements.filter((i): i is PlacedItem => isPlaced(i) && selected.has(i.id));
  return jointBox(items.map(itemBox));
}

/** The resize handle of the selection's box under the point. */
export function hitHandle(page: SketchPage, selected: ReadonlySet<string>, x: number, y: number): { edge: ResizeEdge } | undefined {
  const box = selectionBox(page, selected);
  if (!box) return undefined;
  for (const [edge, hx, hy] of handlePoints(box)) {
    if (Math.abs(x - hx) <= HANDLE_REACH && Math.abs(y - hy) <= HANDLE_REACH) return { edge };
  }
  return undefined;
}

/** The ids of the top-level items a rectangle touches, drawn from any corner. */
export function itemsInRect(page: SketchPage, rect: Box): string[] {
  const r = normaliseRect(rect);
  return page.elements.filter((i): i is PlacedItem => isPlaced(i) && boxesTouch(itemBox(i), r)).map((i) => i.id);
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
