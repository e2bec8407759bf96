// The store's toasts join the window's one queue (ui/toastRecord), which the status bar and
// every other part of the window share, so no message hides another. Nothing of it is state of
// the store.
import { windowToasts, type ToastKind, type ToastOptions, type ToastQueue } from "../../ui/toastRecord";

export class ToastSection {
  constructor(private readonly queue: ToastQueue = windowToasts) {}

  /** Errors stay until they are dismissed, other toasts 3 seconds, unless `options` say else. */
  show(message: string, kind: ToastKind = "info", options?: ToastOptions): void {
    this.queue.show(message, kind, options);
  }
}
