// The laid-out tree as what gets drawn: plain elements with page boxes, in drawing order.
import type { Box, SketchElement, SketchItem } from "../model/types";
import { coordValue, itemBox, type BoxedItem } from "./boxes";

export interface PlacedElement {
  element: SketchElement;
  box: Box;
}

export interface PositionedItem {
  item: BoxedItem;
  box: Box;
  /** 0 for the page's own items. */
  depth: number;
  /** The id of the row, column, call or element this item sits in. */
  parentId?: string;
}

/**
 * Every drawable plain element with its page box. Computed boxes are page boxes already; an
 * element without one (inside a component call that its parent moved) is shifted by the call's
 * move, which starts afresh at every computed box so no move is ever applied twice.
 */
export function flattenItems(items: readonly SketchItem[]): PlacedElement[] {
  const out: PlacedElement[] = [];
  walk(items, 0, 0, 0, undefined, (placed) => {
    if (placed.item.kind === undefined) out.push({ element: placed.item, box: placed.box });
  });
  return out;
}

/** Every item (rows, columns, calls and elements) with its page box, in drawing order. */
export function placeItems(items: readonly SketchItem[]): PositionedItem[] {
  const out: PositionedItem[] = [];
  walk(items, 0, 0, 0, undefined, (placed) => out.push(placed));
  return out;
}

/** The smallest box around every drawn element, or undefined when nothing is drawn. */
export function contentBounds(items: readonly SketchItem[]): Box | undefined {
  return boundsOf(flattenItems(items).map((p) => p.box));
}

export function boundsOf(boxes: readonly Box[]): Box | undefined {
  if (boxes.length === 0) return undefined;
  let left = Infinity;
  let top = Infinity;
  let right = -Infinity;
  let bottom = -Infinity;
  for (const b of boxes) {
    left = Math.min(left, b.x);
    top = Math.min(top, b.y);
    right = Math.max(right, b.x + b.w);
    bottom = Math.max(bottom, b.y + b.h);
  }
  return { x: left, y: top, w: right - left, h: bottom - top };
}

/** The first item with that id, depth first through children, expansions and element children. */
export function findItemById(items: readonly SketchItem[], id: string): BoxedItem | undefined {
  for (const item of items) {
    if (item.kind === "slot") continue;
    if (item.id === id) return item;
    const inner = item.kind === "component-instance" ? item.expanded : item.children;
    if (inner) {
      const found = findItemById(inner, id);
      if (found) return found;
    }
  }
  return undefined;
}

function walk(
  items: readonly SketchItem[],
  dx: number,
  dy: number,
  depth: number,
  parentId: string | undefined,
  visit: (placed: PositionedItem) => void,
): void {
  for (const item of items) {
    if (item.kind === "slot") continue;
    const box = item.computed ?? shifted(itemBox(item), dx, dy);
    // Where the item's contents go from here: a computed box is the truth for them.
    const moveX = item.computed ? item.computed.x - coordValue(item.x) : dx;
    const moveY = item.computed ? item.computed.y - coordValue(item.y) : dy;
    if (item.kind === "component-instance") {
      const placed = { item, box: callBox(item, box, moveX, moveY), depth, parentId };
      visit(placed);
      walk(item.expanded, moveX, moveY, depth + 1, item.id, visit);
    } else {
      visit({ item, box, depth, parentId });
      if (item.children) walk(item.children, moveX, moveY, depth + 1, item.id, visit);
    }
  }
}

function shifted(b: Box, dx: number, dy: number): Box {
  return dx === 0 && dy === 0 ? b : { x: b.x + dx, y: b.y + dy, w: b.w, h: b.h };
}

/** A call sized auto and laid out by nobody is as large as what its body draws. */
function callBox(item: BoxedItem & { kind: "component-instance" }, box: Box, dx: number, dy: number): Box {
  if (item.computed || (box.w > 0 && box.h > 0)) return box;
  const drawn: Box[] = [];
  walk(item.expanded, dx, dy, 0, undefined, (p) => {
    if (p.item.kind === undefined) drawn.push(p.box);
  });
  return boundsOf(drawn) ?? box;
}
