// Which page of a document a render shows.
import type { SketchDoc, SketchPage } from "../../model/types";

/** None: the first; a number: that index; a text: the page with that id or name, else the first. */
export function pickPage(doc: SketchDoc, page: number | string | undefined): SketchPage | undefined {
  if (typeof page === "number") return doc.pages[page] ?? doc.pages[0];
  if (typeof page === "string") return doc.pages.find((p) => p.id === page || p.name === page) ?? doc.pages[0];
  return doc.pages[0];
}

export function pageIndex(doc: SketchDoc, page: SketchPage | undefined): number {
  return page ? doc.pages.indexOf(page) : -1;
}
