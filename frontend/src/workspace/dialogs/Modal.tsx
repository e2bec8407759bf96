import { X } from "lucide-react";
import { useEffect, useRef, type ReactNode } from "react";

interface Props {
  title: string;
  /** Escape, the close button and a click outside; ignored while busy. */
  onClose: () => void;
  busy?: boolean;
  /** Escape is handled by the dialog itself when it has keys of its own. */
  closeOnEscape?: boolean;
  children: ReactNode;
  width?: string;
}

/** A dialog over the window, centred, with a dimmed backdrop. */
export function Modal({ title, onClose, busy = false, closeOnEscape = true, children, width = "28rem" }: Props) {
  const close = useRef(onClose);
  close.current = onClose;
  const isBusy = useRef(busy);
  isBusy.current = busy;

  useEffect(() => {
    if (!closeOnEscape) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || isBusy.current) return;
      event.preventDefault();
      close.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [closeOnEscape]);

  return (
    <div
      className="fixed inset-0 z-40 flex items-center justify-center bg-black/40 p-4"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !busy) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={title}
        style={{ width }}
        className="max-w-full rounded-xl border border-zinc-200 bg-white p-5 text-sm shadow-2xl dark:border-zinc-700 dark:bg-zinc-900"
      >
        <div className="mb-3 flex items-start justify-between gap-4">
          <h2 className="text-base font-semibold">{title}</h2>
          <button
            type="button"
            aria-label="Close"
            disabled={busy}
            onClick={onClose}
            className="-mt-1 -mr-1 rounded p-1 text-zinc-500 hover:bg-zinc-100 disabled:opacity-40 dark:hover:bg-zinc-800"
          >
            <X size={16} aria-hidden />
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}

export const BUTTON =
  "inline-flex items-center gap-2 rounded-md border px-3 py-1.5 text-sm font-medium disabled:opacity-50 focus:outline-none focus-visible:ring-2 focus-visible:ring-sky-500";
export const BUTTON_PLAIN = `${BUTTON} border-zinc-300 bg-white hover:bg-zinc-50 dark:border-zinc-700 dark:bg-zinc-900 dark:hover:bg-zinc-800`;
export const BUTTON_PRIMARY = `${BUTTON} border-zinc-900 bg-zinc-900 text-white hover:bg-zinc-700 dark:border-zinc-100 dark:bg-zinc-100 dark:text-zinc-900 dark:hover:bg-zinc-300`;
export const BUTTON_DANGER = `${BUTTON} border-red-600 bg-red-600 text-white hover:bg-red-700`;

export function KeyHint({ children }: { children: ReactNode }) {
  return <kbd className="font-sans text-xs opacity-60">{children}</kbd>;
}
