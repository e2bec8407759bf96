// The unsaved-changes guard: leaving the project, closing the window or loading its page again
// with drafts asks first, and the action goes ahead only after the drafts were saved or dropped.
import { bridge } from "../../native/bridge";
import { subscription } from "../../native/events";
import type { SectionCell } from "./stateCell";

export type LeaveDestination = "leave the project" | "quit" | "reload the window";

export interface UnsavedPrompt {
  message: string;
  destination: LeaveDestination;
}

export interface CloseGuardSlice {
  unsavedPrompt: UnsavedPrompt | null;
}

export const initialCloseGuardSlice = (): CloseGuardSlice => ({ unsavedPrompt: null });

export function unsavedMessage(count: number): string {
  return count === 1 ? "1 doc has unsaved changes." : `${count} docs have unsaved changes.`;
}

export interface CloseGuardNeeds {
  saveAllDrafts(): Promise<boolean>;
  dropAllDrafts(): void;
  /** The editor's keys not reported yet, into the drafts. */
  takePendingEdits(): void;
}

/**
 * The window stays after all: a restart waiting for it to close (after an update) stops, and the
 * program keeps running.
 */
function reportCloseGivenUp(): void {
  bridge()
    .window.reportCloseCancelled()
    .catch((error: unknown) => console.warn("could not report the kept window:", error));
}

export class CloseGuardSection {
  private proceedAfterPrompt: (() => void) | null = null;

  constructor(
    private readonly cell: SectionCell<CloseGuardSlice>,
    private readonly needs: CloseGuardNeeds,
  ) {}

  /**
   * Guards the window's close request, and a reload of its page (a reload loses the drafts as
   * surely as a close), until the returned function is called.
   */
  start(): () => void {
    return subscription(() =>
      bridge().window.onCloseRequested((event) => {
        this.needs.takePendingEdits();
        if (this.cell.get().drafts.size === 0) return;
        event.preventDefault();
        if (event.reason === "reload")
          this.guard("reload the window", () => void bridge().window.reload().catch(() => {}));
        else this.guard("quit", () => void bridge().window.destroy().catch(() => {}));
      }),
    );
  }

  /** Runs `proceed` at once without drafts; otherwise asks first. */
  guard(destination: LeaveDestination, proceed: () => void): void {
    this.needs.takePendingEdits();
    const count = this.cell.get().drafts.size;
    if (count === 0) {
      proceed();
      return;
    }
    this.proceedAfterPrompt = proceed;
    this.cell.write({ unsavedPrompt: { message: unsavedMessage(count), destination } });
  }

  async promptSave(): Promise<void> {
    const quitting = this.cell.get().unsavedPrompt?.destination === "quit";
    const proceed = this.closePrompt();
    if (await this.needs.saveAllDrafts()) proceed?.();
    else if (quitting) reportCloseGivenUp();
  }

  promptDontSave(): void {
    const proceed = this.closePrompt();
    this.needs.dropAllDrafts();
    proceed?.();
  }

  promptCancel(): void {
    const quitting = this.cell.get().unsavedPrompt?.destination === "quit";
    this.closePrompt();
    if (quitting) reportCloseGivenUp();
  }

  private closePrompt(): (() => void) | null {
    const proceed = this.proceedAfterPrompt;
    this.proceedAfterPrompt = null;
    this.cell.write({ unsavedPrompt: null });
    return proceed;
  }
}
