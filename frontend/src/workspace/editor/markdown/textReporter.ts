// How the editor's text reaches the workspace without a copy of the whole page on every key:
// the first change of a page without a draft is reported at once (so the page shows its draft
// mark), later ones once typing has paused for a moment. Anything that needs the text before then
// (saving, leaving the page or the editor, a text coming in from outside) flushes first, so no
// reader ever sees an older text than the one on screen.

export const REPORT_QUIET_MS = 1_000;

export interface ReporterTimers {
  set(run: () => void, ms: number): unknown;
  clear(id: unknown): void;
}

const realTimers: ReporterTimers = {
  set: (run, ms) => setTimeout(run, ms),
  clear: (id) => clearTimeout(id as ReturnType<typeof setTimeout>),
};

export class TextReporter {
  private timer: unknown = null;
  private waiting = false;

  constructor(
    private readonly read: () => string,
    private readonly report: (text: string) => void,
    private readonly timers: ReporterTimers = realTimers,
  ) {}

  /** Whether a change has not been reported yet. */
  get pending(): boolean {
    return this.waiting;
  }

  /** A change by the user; `pageHasDraft` tells whether the workspace shows the page as edited. */
  changed(pageHasDraft: boolean): void {
    this.waiting = true;
    if (pageHasDraft) this.restartQuiet();
    else this.flush();
  }

  /** Reports the latest text now when a change is waiting. */
  flush(): void {
    if (!this.waiting) return;
    this.waiting = false;
    this.stopTimer();
    this.report(this.read());
  }

  dispose(): void {
    this.flush();
    this.stopTimer();
  }

  private restartQuiet(): void {
    this.stopTimer();
    this.timer = this.timers.set(() => {
      this.timer = null;
      this.flush();
    }, REPORT_QUIET_MS);
  }

  private stopTimer(): void {
    if (this.timer !== null) this.timers.clear(this.timer);
    this.timer = null;
  }
}
