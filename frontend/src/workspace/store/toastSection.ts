// The window's one toast slot: a new toast replaces the one shown.
import { makeToast, type ToastKind, type ToastRecord } from "../../ui/toastRecord";
import type { SectionCell } from "./stateCell";

export interface ToastSlice {
  toast: ToastRecord | null;
}

export const initialToastSlice = (): ToastSlice => ({ toast: null });

export class ToastSection {
  constructor(private readonly cell: SectionCell<ToastSlice>) {}

  /** A duration of 0 keeps the toast until it is dismissed. */
  show(message: string, kind: ToastKind = "info", duration?: number): void {
    this.cell.write({ toast: makeToast(message, kind, duration) });
  }

  dismiss(): void {
    this.cell.write({ toast: null });
  }
}
