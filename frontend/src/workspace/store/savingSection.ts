// Writing drafts to disk: the selected page's draft, or every draft before the window is left or
// git runs. A file that changed on disk since its draft began is not written over without asking,
// and one deleted meanwhile is not made again without asking.
import { write_doc } from "../../native/commands";
import { writeRefusalOf } from "../../native/writeRefusal";
import { errorText } from "../../shared/errorText";
import type { ToastKind, ToastOptions } from "../../ui/toastRecord";
import type { PagesSection } from "./pagesSection";
import type { SectionCell } from "./stateCell";

/** A save found the file changed since its draft began, or gone (`deleted`). */
export interface DiskConflictPrompt {
  path: string;
  message: string;
  deleted: boolean;
}

export interface SavingSlice {
  diskConflict: DiskConflictPrompt | null;
}

export const initialSavingSlice = (): SavingSlice => ({ diskConflict: null });

export function changedOnDiskMessage(path: string): string {
  return `${path} changed on disk since you started editing.`;
}

export function deletedOnDiskMessage(path: string): string {
  return `${path} was deleted on disk since you started editing.`;
}

/** A page's saves: a save that went through replaces the error of one that did not. */
const saveTopic = (path: string): ToastOptions => ({ topic: `save:${path}` });

export interface SavingNeeds {
  root: string;
  pages: Pick<PagesSection, "markWritten" | "rebaseDrafts" | "takePendingEdits">;
  toast(message: string, kind: ToastKind, options?: ToastOptions): void;
  /** The git status after something was written. */
  refreshStatus(): void;
}

export class SavingSection {
  private readonly savingPaths = new Set<string>();
  private answerDiskConflict: ((overwrite: boolean) => void) | null = null;

  constructor(
    private readonly cell: SectionCell<SavingSlice>,
    private readonly needs: SavingNeeds,
  ) {}

  /** Saves the selected page's draft; one request writes the file at most once. */
  async save(): Promise<void> {
    this.needs.pages.takePendingEdits();
    const path = this.cell.get().selected;
    if (path === null || !this.cell.get().drafts.has(path) || this.savingPaths.has(path)) return;
    this.savingPaths.add(path);
    try {
      let written: string | null;
      try {
        written = await this.writeDraft(path);
      } catch (error) {
        this.needs.toast(`Save failed: ${errorText(error)}`, "error", saveTopic(path));
        return;
      }
      if (written === null) return;
      this.needs.pages.markWritten(path, written);
      this.needs.toast(`Saved ${path}`, "success", saveTopic(path));
      this.needs.refreshStatus();
    } finally {
      this.savingPaths.delete(path);
    }
  }

  /**
   * Writes the draft of `path` over the text it started from. The page queue compares and writes
   * in one step, so a change by another program (or a pull) is never written over unseen: when
   * the file holds something else, the user is asked, and "Overwrite" writes whatever is there;
   * when it is gone, "Write back" makes the page again from the draft. Answers the text written,
   * or null when nothing was (no draft, or "Cancel", which keeps the draft); a failure throws.
   */
  private async writeDraft(path: string): Promise<string | null> {
    const draft = this.cell.get().drafts.get(path);
    if (!draft) return null;
    let deleted: boolean;
    try {
      await write_doc(this.needs.root, path, draft.text, draft.base);
      return draft.text;
    } catch (error) {
      const refusal = writeRefusalOf(error);
      if (!refusal) throw error;
      deleted = refusal.kind === "deleted_on_disk";
    }
    if (!(await this.askOverwrite(path, deleted))) return null;
    // The prompt held the window: the draft as it is now is what the user chose to keep.
    const latest = this.cell.get().drafts.get(path);
    if (!latest) return null;
    await write_doc(this.needs.root, path, latest.text);
    return latest.text;
  }

  /**
   * Writes every draft in the order they were started. The first failure (or a refusal to
   * overwrite a file changed on disk) stops and answers false with every draft still in place.
   */
  async saveAllDrafts(): Promise<boolean> {
    this.needs.pages.takePendingEdits();
    const written: [string, string][] = [];
    for (const path of [...this.cell.get().drafts.keys()]) {
      if (!this.cell.get().drafts.has(path)) continue;
      let ok = true;
      try {
        const text = await this.writeDraft(path);
        if (text === null) ok = false;
        else written.push([path, text]);
      } catch (error) {
        this.needs.toast(`Save failed for ${path}: ${errorText(error)}`, "error", saveTopic(path));
        ok = false;
      }
      if (!ok) {
        // What was written is on disk now; its drafts stay, based on that text.
        this.needs.pages.rebaseDrafts(written);
        return false;
      }
    }
    for (const [path, text] of written) this.needs.pages.markWritten(path, text);
    this.needs.refreshStatus();
    return true;
  }

  /** "Overwrite" or "Write back" (true), or "Cancel" (false), in the changed-on-disk prompt. */
  answerChangedOnDisk(overwrite: boolean): void {
    const answer = this.answerDiskConflict;
    this.answerDiskConflict = null;
    this.cell.write({ diskConflict: null });
    answer?.(overwrite);
  }

  /** The file no longer holds the draft's base (changed, unreadable or `deleted`): write it anyway? */
  private askOverwrite(path: string, deleted: boolean): Promise<boolean> {
    this.answerDiskConflict?.(false);
    return new Promise<boolean>((resolve) => {
      this.answerDiskConflict = resolve;
      const message = deleted ? deletedOnDiskMessage(path) : changedOnDiskMessage(path);
      this.cell.write({ diskConflict: { path, message, deleted } });
    });
  }
}
