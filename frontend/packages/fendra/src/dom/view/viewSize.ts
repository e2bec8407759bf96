// The size and fit of a view from its attributes.
import type { Box } from "../../model/types";
import { readStrictNumber } from "../../parse/numbers";

export const DEFAULT_VIEW_WIDTH = 860;
export const DEFAULT_VIEW_HEIGHT = 600;
export const DEFAULT_FIT_PADDING = 16;

/** A positive number from an attribute, else the default. */
export function sizeAttribute(value: string | null, fallback: number): number {
  const n = value === null ? undefined : readStrictNumber(value);
  return n !== undefined && n > 0 ? n : fallback;
}

export function paddingAttribute(value: string | null): number {
  const n = value === null ? undefined : readStrictNumber(value);
  return Math.max(0, n ?? DEFAULT_FIT_PADDING);
}

/** `fit="content"` only enlarges: enough room for the content's right and bottom edges. */
export function fitToContent(width: number, height: number, bounds: Box | undefined, padding: number): { width: number; height: number } {
  if (!bounds) return { width, height };
  return {
    width: Math.max(width, Math.ceil(bounds.x + bounds.w + padding)),
    height: Math.max(height, Math.ceil(bounds.y + bounds.h + padding)),
  };
}

/** The page attribute: a text that reads as a number is an index, any other an id or name. */
export function pageAttribute(value: string | null): number | string | undefined {
  if (value === null) return undefined;
  const n = readStrictNumber(value);
  return n !== undefined && Number.isInteger(n) ? n : value;
}
