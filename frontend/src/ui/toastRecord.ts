export type ToastKind = "info" | "success" | "error";

export interface ToastRecord {
  /** The creation time in ms, so a new toast with the same text still counts as new. */
  id: number;
  message: string;
  kind: ToastKind;
  /** Default 3,000 ms; 0 or less keeps the toast until it is dismissed. */
  duration?: number;
}

export const DEFAULT_TOAST_MS = 3_000;
/** How long the fade-out runs before the owner is asked to remove the toast. */
export const TOAST_HIDE_MS = 250;
export const TOAST_DISMISS_MS = 200;

export function makeToast(message: string, kind: ToastKind = "info", duration?: number): ToastRecord {
  return { id: Date.now(), message, kind, duration };
}
