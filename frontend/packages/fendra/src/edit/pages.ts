// The pages of the sketch being edited: which one is shown, adding, removing and renaming them,
// and finding the same page again in a document read anew.
import type { SketchDoc, SketchPage } from "../model/types";
import type { EditSession } from "./editSession";

/** A page by its place among the pages, its id or its name. */
export type PageRef = number | string;

export class PageEdits {
  constructor(private readonly session: EditSession) {}

  show(ref?: PageRef): void {
    const s = this.session;
    const page = ref === undefined ? s.doc.pages[0] : resolvePage(s.doc, ref);
    if (!page || (page.id === s.pageId && !s.editing)) return;
    s.editing = undefined;
    s.pageId = page.id;
    s.selected = new Set();
    s.events.emit("page", { pageId: s.currentPage.id });
    s.emitSelect();
  }

  add(name?: string): string | undefined {
    const s = this.session;
    if (s.isReadonly) return undefined;
    const before = s.beforeText(true);
    const taken = new Set(s.doc.pages.map((p) => p.id));
    let n = s.doc.pages.length;
    while (taken.has(`p${n}`)) n++;
    const id = `p${n}`;
    const label = name !== undefined && name.trim() !== "" ? name : `Page ${s.doc.pages.length + 1}`;
    s.doc.pages.push({ id, name: label, elements: [], arrows: [] });
    s.changed(before);
    return id;
  }

  remove(id: string): void {
    const s = this.session;
    if (s.isReadonly) return;
    const index = s.doc.pages.findIndex((p) => p.id === id);
    if (index < 0) return s.refuse(`Unknown page "${id}"`);
    if (s.doc.pages.length === 1) return s.refuse("Cannot remove the last remaining page");
    const before = s.beforeText(true);
    const wasCurrent = s.documentPageId === id;
    s.doc.pages.splice(index, 1);
    if (wasCurrent) {
      s.pageId = s.doc.pages[0].id;
      if (!s.editing) s.dropVanishedSelection();
    }
    s.changed(before);
    // Told once the text is read back, under the id the page has from then on.
    if (wasCurrent && !s.editing) s.events.emit("page", { pageId: s.currentPage.id });
  }

  rename(id: string, name: string): void {
    const s = this.session;
    if (s.isReadonly) return;
    const page = s.doc.pages.find((p) => p.id === id);
    if (!page || page.name === name) return;
    const before = s.beforeText(true);
    page.name = name;
    s.changed(before);
  }
}

export function resolvePage(doc: SketchDoc, ref: PageRef | undefined): SketchPage | undefined {
  if (ref === undefined) return undefined;
  if (typeof ref === "number") return doc.pages[ref];
  return doc.pages.find((p) => p.id === ref) ?? doc.pages.find((p) => p.name === ref);
}

/**
 * The page of a freshly read document that shows what `pageId` showed. Page ids are given anew by
 * every read, so the same place with the same name comes first, then the same id.
 */
export function samePage(old: SketchDoc, doc: SketchDoc, pageId: string): SketchPage {
  const index = old.pages.findIndex((p) => p.id === pageId);
  const atIndex = index >= 0 ? doc.pages[index] : undefined;
  if (atIndex && atIndex.name === old.pages[index].name) return atIndex;
  return doc.pages.find((p) => p.id === pageId) ?? doc.pages[0];
}

/** P of a page id "pP"; the editing page and odd ids count as 0. */
export function pageNumber(page: SketchPage): number {
  const m = /^p(\d+)$/.exec(page.id);
  return m ? Number(m[1]) : 0;
}
