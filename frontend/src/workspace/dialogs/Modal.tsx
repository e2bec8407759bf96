import { useId, type ReactNode } from "react";
import { Dialog, DialogCloseButton } from "../../ui/Dialog";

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

/** The workspace's dialog look: a padded panel under its title and close button. */
export function Modal({ title, onClose, busy = false, closeOnEscape = true, children, width = "28rem" }: Props) {
  const titleId = useId();
  return (
    <Dialog
      onDismiss={busy ? undefined : onClose}
      ownEscape={!closeOnEscape}
      labelledBy={titleId}
      className="max-w-full overflow-y-auto p-5"
      widthStyle={width}
    >
      <div className="mb-3 flex items-start justify-between gap-4">
        <h2 id={titleId} className="text-base font-semibold">
          {title}
        </h2>
        <DialogCloseButton onClose={onClose} disabled={busy} className="-mt-1 -mr-1" />
      </div>
      {children}
    </Dialog>
  );
}

export const BUTTON =
  "inline-flex items-center gap-2 rounded-md border px-3 py-1.5 text-sm font-medium disabled:opacity-50 focus:outline-none focus-visible:ring-2 focus-visible:ring-sky-500";
export const BUTTON_PLAIN = `${BUTTON} border-zinc-300 bg-white hover:bg-zinc-50 dark:border-zinc-700 dark:bg-zinc-900 dark:hover:bg-zinc-800`;
export const BUTTON_PRIMARY = `${BUTTON} border-zinc-900 bg-zinc-900 text-white hover:bg-zinc-700 dark:border-zinc-100 dark:bg-zinc-100 dark:text-zinc-900 dark:hover:bg-zinc-300`;
export const BUTTON_DANGER = `${BUTTON} border-red-600 bg-red-600 text-white hover:bg-red-700`;

export function KeyHint({ children }: { children: ReactNode }) {
  return <kbd className="font-sans text-xs opacity-75">{children}</kbd>;
}
