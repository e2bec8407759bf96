// Boxes of items in page pixels, before and after layout.
import type { Box, ComponentInstance, FlexContainer, SketchElement, Size } from "../model/types";

export type BoxedItem = SketchElement | FlexContainer | ComponentInstance;

/** A size that is not a finite non-negative number ("auto", or a hostile value) counts as 0. */
export function sizeValue(size: Size | undefined): number {
  return typeof size === "number" && Number.isFinite(size) && size > 0 ? size : 0;
}

export function coordValue(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) ? value : 0;
}

/** The item's computed box when layout gave it one, else the box written in the text. */
export function itemBox(item: BoxedItem): Box {
  if (item.computed) return item.computed;
  return { x: coordValue(item.x), y: coordValue(item.y), w: sizeValue(item.w), h: sizeValue(item.h) };
}
