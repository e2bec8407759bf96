// Writing drafts to disk: the selected page's draft, or every draft before the window is left or
// git runs. A file that changed on disk since its draft began is not written over without asking.
import { read_doc, write_doc } from "../../native/commands";
import { errorText } from "../../shared/errorText";
import type { ToastKind } from "../../ui/toastRecord";
import type { PagesSection } from "./pagesSection";
import type { SectionCell } from "./stateCell";

/** A save found the file changed since its draft began. */
export interface DiskConflictPrompt {
  path: string;
  message: string;
}

export interface SavingSlice {
  diskConflict: DiskConflictPrompt | null;
}

export const initialSavingSlice = (): SavingSlice => ({ diskConflict: null });

export function changedOnDiskMessage(path: string): string {
  return `${path} changed on disk since you started editing.`;
}

export interface SavingNeeds {
  root: string;
  pages: Pick<PagesSection, "markWritten" | "rebaseDrafts">;
  toast(message: string, kind: ToastKind): void;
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
    const path = this.cell.get().selected;
    if (path === null || !this.cell.get().drafts.has(path) || this.savingPaths.has(path)) return;
    this.savingPaths.add(path);
    try {
      if (!(await this.confirmOverwrite(path, this.cell.get().drafts.get(path)!.base))) return;
      const draft = this.cell.get().drafts.get(path);
      if (!draft) return;
      try {
        await write_doc(this.needs.root, path, draft.text);
      } catch (error) {
        this.needs.toast(`Save failed: ${errorText(error)}`, "error");
        return;
      }
      this.needs.pages.markWritten(path, draft.text);
      this.needs.toast(`Saved ${path}`, "success");
      this.needs.refreshStatus();
    } finally {
      this.savingPaths.delete(path);
    }
  }

  /**
   * Writes every draft in the order they were started. The first failure (or a refusal to
   * overwrite a file changed on disk) stops and answers false with every draft still in place.
   */
  async saveAllDrafts(): Promise<boolean> {
    const written: [string, string][] = [];
    for (const path of [...this.cell.get().drafts.keys()]) {
      const draft = this.cell.get().drafts.get(path);
      if (!draft) continue;
      let ok = await this.confirmOverwrite(path, draft.base);
      if (ok) {
        try {
          await write_doc(this.needs.root, path, draft.text);
          written.push([path, draft.text]);
        } catch (error) {
          this.needs.toast(`Save failed for ${path}: ${errorText(error)}`, "error");
          ok = false;
        }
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

  /** "Overwrite" (true) or "Cancel" (false) in the changed-on-disk prompt. */
  answerChangedOnDisk(overwrite: boolean): void {
    const answer = this.answerDiskConflict;
    this.answerDiskConflict = null;
    this.cell.write({ diskConflict: null });
    answer?.(overwrite);
  }

  /**
   * Answers whether the file still holds the text its draft started from; when it does not
   * (another program or a pull changed it), asks whether to overwrite it.
   */
  private async confirmOverwrite(path: string, base: string): Promise<boolean> {
    let onDisk: string | null;
    try {
      onDisk = await read_doc(this.needs.root, path);
    } catch {
      // Gone or unreadable: writing would put back a file someone removed, so ask as well.
      onDisk = null;
    }
    if (onDisk === base) return true;
    this.answerDiskConflict?.(false);
    return new Promise<boolean>((resolve) => {
      this.answerDiskConflict = resolve;
      this.cell.write({ diskConflict: { path, message: changedOnDiskMessage(path) } });
    });
  }
}
