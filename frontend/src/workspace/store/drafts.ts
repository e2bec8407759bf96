// Drafts are the only copy of unsaved text, so they follow the files they belong to: a move
// renames the moved page, its sub-pages and the renumbered pages of both folders, and a delete
// removes pages whose drafts would otherwise recreate them on the next save.
import type { DocEntry } from "../../native/types";

export interface Draft {
  /** The whole page text as edited. */
  text: string;
  /** The page's text on disk when editing started; a save finding anything else asks first. */
  base: string;
}

/** Drafts in insertion order, which is the order "save all" writes them in. */
export type Drafts = ReadonlyMap<string, Draft>;

/** The draft rule: editing back to the saved text removes the draft. */
export function applyEdit(drafts: Drafts, path: string, text: string, savedText: string): Drafts {
  const existing = drafts.get(path);
  if (text === savedText) {
    if (!existing) return drafts;
    const next = new Map(drafts);
    next.delete(path);
    return next;
  }
  if (existing?.text === text) return drafts;
  const next = new Map(drafts);
  next.set(path, { text, base: existing?.base ?? savedText });
  return next;
}

function stemOf(relPath: string): string {
  return relPath.endsWith(".md") ? relPath.slice(0, -3) : relPath;
}

function folderOf(relPath: string): string {
  const slash = relPath.lastIndexOf("/");
  return slash < 0 ? "" : relPath.slice(0, slash);
}

function bareName(relPath: string): string {
  const name = relPath.slice(relPath.lastIndexOf("/") + 1);
  return name.replace(/^\d{2,3}-/, "");
}

function pagesIn(list: readonly DocEntry[], folder: string, except: string): string[] {
  return list.filter((e) => !e.is_dir && e.rel_path !== except && folderOf(e.rel_path) === folder).map((e) => e.rel_path);
}

type Rename = [from: string, to: string];

/** Renames as stems (a page's path without ".md", which is also its child folder). */
function pairPages(before: string[], after: string[]): Rename[] {
  if (before.length === after.length) return before.map((path, i) => [stemOf(path), stemOf(after[i])]);
  // Something else changed the folder meanwhile: fall back to the names without their prefixes.
  const byBare = new Map(after.map((path) => [bareName(path), path]));
  return before.flatMap((path): Rename[] => {
    const found = byBare.get(bareName(path));
    return found ? [[stemOf(path), stemOf(found)]] : [];
  });
}

function renamePath(path: string, renames: readonly Rename[]): string {
  let best: Rename | undefined;
  for (const rename of renames) {
    const [from] = rename;
    if ((path === `${from}.md` || path.startsWith(`${from}/`)) && (!best || from.length > best[0].length)) best = rename;
  }
  return best ? best[1] + path.slice(best[0].length) : path;
}

export interface MoveRecord {
  src: string;
  /** The destination folder as sent ("" for the top level). */
  destParent: string;
  /** The moved page's new path, as the move answered it. */
  answer: string;
}

/** Where every page path of the tree before a move is after it. */
export function renamesOfMove(before: readonly DocEntry[], after: readonly DocEntry[], move: MoveRecord): (path: string) => string {
  const destBefore = move.destParent.replace(/^\/+|\/+$/g, "");
  const renames: Rename[] = [[stemOf(move.src), stemOf(move.answer)]];
  renames.push(...pairPages(pagesIn(before, destBefore, move.src), pagesIn(after, folderOf(move.answer), move.answer)));
  const srcBefore = folderOf(move.src);
  if (srcBefore !== destBefore) {
    // The folder the page left may itself have been renamed by the renumbering of the other one.
    const srcAfter = renamePath(`${srcBefore}/x`, renames).slice(0, -2);
    renames.push(...pairPages(pagesIn(before, srcBefore, move.src), pagesIn(after, srcBefore === "" ? "" : srcAfter, move.answer)));
  }
  return (path) => renamePath(path, renames);
}

export function rekeyDrafts(drafts: Drafts, rename: (path: string) => string): Drafts {
  let changed = false;
  const next = new Map<string, Draft>();
  for (const [path, draft] of drafts) {
    const to = rename(path);
    if (to !== path) changed = true;
    next.set(to, draft);
  }
  return changed ? next : drafts;
}

/** Whether `path` is one of the removed paths or lies below a removed folder ("stem/"). */
export function isRemoved(path: string, removed: readonly string[]): boolean {
  return removed.some((gone) => (gone.endsWith("/") ? path.startsWith(gone) : path === gone));
}

export function dropRemovedDrafts(drafts: Drafts, removed: readonly string[]): Drafts {
  const next = new Map([...drafts].filter(([path]) => !isRemoved(path, removed)));
  return next.size === drafts.size ? drafts : next;
}

/** The paths a delete of this entry would remove: the page and its child folder, or the folder. */
export function pathsRemovedBy(entry: Pick<DocEntry, "rel_path" | "is_dir">): string[] {
  const path = entry.rel_path.replace(/\/+$/, "");
  return entry.is_dir ? [`${path}/`] : [path, `${stemOf(path)}/`];
}

export function draftsRemovedBy(drafts: Drafts, entry: Pick<DocEntry, "rel_path" | "is_dir">): number {
  const removed = pathsRemovedBy(entry);
  return [...drafts.keys()].filter((path) => isRemoved(path, removed)).length;
}
