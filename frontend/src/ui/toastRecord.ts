// The window's toasts: one queue per window, shown together in one stack, so no message hides
// another. Anything in the window adds to it; the stack (Toast.tsx) removes a toast once it has
// faded out or was dismissed.
export type ToastKind = "info" | "success" | "error";

export interface ToastRecord {
  /** The operation it reports on (see ToastOptions). */
  topic?: string;
  /** Unique within the window; a new toast with the same text is a new record. */
  id: number;
  message: string;
  kind: ToastKind;
  /** A second, smaller line: git's own words behind a failure. */
  detail?: string | null;
  /** Default 3,000 ms, for errors 0: 0 or less keeps the toast until it is dismissed. */
  duration?: number;
}

export const DEFAULT_TOAST_MS = 3_000;
/** How long the fade-out runs before the owner is asked to remove the toast. */
export const TOAST_HIDE_MS = 250;
export const TOAST_DISMISS_MS = 200;

let lastId = 0;

export function makeToast(message: string, kind: ToastKind = "info", duration?: number, detail?: string | null): ToastRecord {
  const record: ToastRecord = { id: ++lastId, message, kind };
  if (duration !== undefined) record.duration = duration;
  if (detail) record.detail = detail;
  return record;
}

/** How long a toast stays: its own duration, else the default of its kind (errors stay). */
export function toastDuration(toast: ToastRecord): number {
  return toast.duration ?? (toast.kind === "error" ? 0 : DEFAULT_TOAST_MS);
}

export interface ToastOptions {
  duration?: number;
  detail?: string | null;
  /**
   * The operation the toast reports on ("publish", "save:index.md"): a success of it replaces
   * its earlier toasts, so no error stands above the success that mended it.
   */
  topic?: string;
}

export class ToastQueue {
  private toasts: readonly ToastRecord[] = [];
  private readonly listeners = new Set<() => void>();

  /**
   * Adds a toast below the ones shown. One that repeats a toast still shown (same text, kind and
   * detail) takes its place instead, so a repeated sync does not pile up copies; a success takes
   * the place of every earlier toast of its operation, so a publish that went through leaves no
   * error of an earlier try. A failure joins what is shown.
   */
  show(message: string, kind: ToastKind = "info", options: ToastOptions = {}): ToastRecord {
    const record = makeToast(message, kind, options.duration, options.detail);
    if (options.topic) record.topic = options.topic;
    const mended = (t: ToastRecord) => kind === "success" && options.topic !== undefined && t.topic === options.topic;
    const same = (t: ToastRecord) =>
      mended(t) || (t.message === message && t.kind === kind && (t.detail ?? null) === (record.detail ?? null));
    this.set([...this.toasts.filter((t) => !same(t)), record]);
    return record;
  }

  remove(id: number): void {
    if (this.toasts.some((t) => t.id === id)) this.set(this.toasts.filter((t) => t.id !== id));
  }

  clear(): void {
    if (this.toasts.length > 0) this.set([]);
  }

  getSnapshot = (): readonly ToastRecord[] => this.toasts;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  private set(next: readonly ToastRecord[]): void {
    this.toasts = next;
    for (const listener of [...this.listeners]) listener();
  }
}

/** The queue of this window (each window's page runs on its own). */
export const windowToasts = new ToastQueue();
