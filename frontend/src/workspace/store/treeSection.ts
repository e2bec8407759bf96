// The page tree: the list of pages as the native side reports it, and the changes made from the
// tree (new pages, deletes, moves). Drafts follow what a change did to their files.
import { create_doc, create_subpage, delete_doc, git_uncommitted_files, list_docs, move_doc } from "../../native/commands";
import type { DocEntry, GitStatusEntry } from "../../native/types";
import { errorText } from "../../shared/errorText";
import type { ToastKind } from "../../ui/toastRecord";
import { renamesOfMove } from "./drafts";
import { sameRecords } from "./equality";
import type { PagesSection } from "./pagesSection";
import type { SectionCell } from "./stateCell";

/** Where a new page goes: the top level, inside a folder entry, or below a page. */
export type NewPageTarget = { kind: "top" } | { kind: "dir"; entry: DocEntry } | { kind: "page"; entry: DocEntry };

export interface TreeSlice {
  docs: DocEntry[];
  /** True until the first page list has arrived. */
  loading: boolean;
}

export const initialTreeSlice = (): TreeSlice => ({ docs: [], loading: true });

export interface TreeNeeds {
  root: string;
  pages: Pick<PagesSection, "select" | "renameDrafts" | "dropDraftsOf">;
  toast(message: string, kind: ToastKind): void;
}

function firstPage(docs: readonly DocEntry[]): string | null {
  const index = docs.find((entry) => entry.rel_path === "index.md" && !entry.is_dir);
  return (index ?? docs.find((entry) => !entry.is_dir))?.rel_path ?? null;
}

export class TreeSection {
  constructor(
    private readonly cell: SectionCell<TreeSlice>,
    private readonly needs: TreeNeeds,
  ) {}

  async loadDocs(): Promise<void> {
    this.applyDocs(await this.fetchDocs());
  }

  /** After a tree change: reload the list, then select the given page. */
  async treeChanged(select: string | null): Promise<void> {
    await this.loadDocs();
    if (select !== null) this.needs.pages.select(select);
  }

  async createPage(target: NewPageTarget, title: string): Promise<string> {
    const root = this.needs.root;
    const created =
      target.kind === "top"
        ? await create_doc(root, "", title)
        : target.kind === "dir"
          ? await create_doc(root, target.entry.rel_path.replace(/\/+$/, ""), title)
          : await create_subpage(root, target.entry.rel_path, title);
    await this.treeChanged(created);
    return created;
  }

  /** What deleting the entry would take that git's history cannot bring back (asked on the git queue). */
  uncommittedFiles(relPath: string): Promise<GitStatusEntry[]> {
    return git_uncommitted_files(this.needs.root, relPath);
  }

  /** Deletes a page or folder; the drafts of everything it removed go with it. */
  async deletePage(relPath: string): Promise<void> {
    const removed = await delete_doc(this.needs.root, relPath);
    this.needs.pages.dropDraftsOf(removed);
    await this.treeChanged(null);
  }

  /** Moves a page; every draft whose file the move renamed follows it. */
  async movePage(srcRel: string, destParentRel: string, destPosition: number): Promise<void> {
    const before = this.cell.get().docs;
    let answer: string;
    try {
      answer = await move_doc(this.needs.root, srcRel, destParentRel, destPosition);
    } catch (error) {
      console.error("[move_doc]", error);
      this.needs.toast(`Move failed: ${errorText(error)}`, "error");
      return;
    }
    const after = await this.fetchDocs();
    this.needs.pages.renameDrafts(renamesOfMove(before, after, { src: srcRel, destParent: destParentRel, answer }));
    this.applyDocs(after);
    this.needs.pages.select(answer);
  }

  private async fetchDocs(): Promise<DocEntry[]> {
    try {
      return await list_docs(this.needs.root);
    } catch {
      // An unreadable tree shows as an empty one; the next change on disk tries again.
      return [];
    }
  }

  /** The new list (the one held, when nothing in it changed); the first page is selected when none is yet. */
  private applyDocs(listed: DocEntry[]): void {
    const held = this.cell.get().docs;
    const docs = sameRecords(held, listed) ? held : listed;
    const first = this.cell.get().selected === null ? firstPage(docs) : null;
    this.cell.write({ docs, loading: false });
    if (first !== null && this.cell.get().selected === null) this.needs.pages.select(first);
  }
}
