// The drafts through an end of the program by a signal (a logout, a shutdown, a kill): the
// window tells the native side how many drafts it holds (the desktop session then holds a logout
// for the unsaved-changes prompt), hands them over when a signal ends the program, and takes
// back as drafts what an earlier end kept for the project. Nothing here writes a page.
import { bridge } from "../../native/bridge";
import { EVENTS, listenEvent, subscription } from "../../native/events";
import type { ToastKind } from "../../ui/toastRecord";
import type { Draft } from "./drafts";
import type { WorkspaceState } from "./workspaceState";

export interface DraftKeepingNeeds {
  root: string;
  state(): WorkspaceState;
  subscribe(listener: () => void): () => void;
  /** The editor's keys not reported yet, into the drafts. */
  takePendingEdits(): void;
  restoreDrafts(kept: readonly (readonly [path: string, draft: Draft])[]): number;
  toast(message: string, kind: ToastKind): void;
}

export function restoredMessage(count: number): string {
  return count === 1
    ? "Unsaved changes to 1 doc were kept when the program ended; they are a draft again."
    : `Unsaved changes to ${count} docs were kept when the program ended; they are drafts again.`;
}

const warn = (what: string) => (error: unknown) => console.warn(`${what}:`, error);

export class DraftKeeping {
  private reported = 0;

  constructor(private readonly needs: DraftKeepingNeeds) {}

  /** Follows the drafts until the returned function is called. */
  start(): () => void {
    const report = () => {
      const count = this.needs.state().drafts.size;
      if (count === this.reported) return;
      this.reported = count;
      bridge().window.setUnsavedDrafts(count).catch(warn("could not report the unsaved drafts"));
    };
    const unsubscribe = this.needs.subscribe(report);
    const stopListening = subscription(() => listenEvent(EVENTS.keepDrafts, () => void this.handOver()));
    void this.takeBack().then(report);
    return () => {
      unsubscribe();
      stopListening();
      if (this.reported !== 0) {
        this.reported = 0;
        bridge().window.setUnsavedDrafts(0).catch(warn("could not report the unsaved drafts"));
      }
    };
  }

  /** The program is ending: every draft, the keys just typed included, goes to be kept. */
  private async handOver(): Promise<void> {
    this.needs.takePendingEdits();
    const drafts = [...this.needs.state().drafts].map(([path, draft]) => ({ path, text: draft.text, base: draft.base }));
    await bridge().drafts.keep(this.needs.root, drafts).catch(warn("could not hand the drafts over"));
  }

  private async takeBack(): Promise<void> {
    let kept;
    try {
      kept = await bridge().drafts.takeKept(this.needs.root);
    } catch (error) {
      warn("could not read the kept drafts")(error);
      return;
    }
    if (kept.length === 0) return;
    const restored = this.needs.restoreDrafts(kept.map((k) => [k.path, { text: k.text, base: k.base }] as const));
    if (restored > 0) this.needs.toast(restoredMessage(restored), "info");
  }
}
