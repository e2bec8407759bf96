import type { Mark, Node as PMNode } from "@tiptap/pm/model";
import { isHint } from "./markdownHints";

function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  return JSON.stringify(a) === JSON.stringify(b);
}

function sameAttrs(a: Record<string, unknown>, b: Record<string, unknown>): boolean {
  for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
    if (!isHint(key) && !sameValue(a[key], b[key])) return false;
  }
  return true;
}

function sameMarks(a: readonly Mark[], b: readonly Mark[]): boolean {
  return a.length === b.length && a.every((mark, i) => mark.type === b[i].type && sameAttrs(mark.attrs, b[i].attrs));
}

/**
 * Whether two nodes hold the same content: what a reader sees, leaving out the hints of how
 * it was written. Parts both share are not looked into.
 */
export function sameContent(a: PMNode, b: PMNode): boolean {
  if (a === b) return true;
  if (a.type !== b.type || !sameAttrs(a.attrs, b.attrs) || !sameMarks(a.marks, b.marks)) return false;
  if (a.isText) return a.text === b.text;
  if (a.childCount !== b.childCount) return false;
  for (let i = 0; i < a.childCount; i++) if (!sameContent(a.child(i), b.child(i))) return false;
  return true;
}
