import { X } from "lucide-react";
import { useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from "react";

export interface DialogProps {
  /** Escape and a press outside the panel; left out while the dialog must stay open. */
  onDismiss?: () => void;
  /** A press outside the panel does nothing (the dialog closes through its buttons and Escape). */
  keepOnOutsidePress?: boolean;
  /** Escape is one of the dialog's own keys: it is left to the dialog's handler. */
  ownEscape?: boolean;
  /** Stays above the dialogs opened after it. */
  raised?: boolean;
  role?: "dialog" | "alertdialog";
  /** The id of the dialog's title, or a name when it shows none. */
  labelledBy?: string;
  label?: string;
  /** The panel's width, height, padding and layout. */
  className: string;
  /** A CSS width of the panel (it never grows past the window). */
  widthStyle?: string;
  placement?: "centre" | "top" | "bottom";
  /**
   * Focused when the dialog opens; else what the content focused itself, else its first field,
   * else its safe action (the control marked with `SAFE_ACTION`), never its close button.
   */
  initialFocus?: RefObject<HTMLElement | null>;
  panelRef?: RefObject<HTMLDivElement>;
  testId?: string;
  children: ReactNode;
}

const FOCUSABLE =
  'a[href], button:not([disabled]), input:not([disabled]):not([type="hidden"]), select:not([disabled]), textarea:not([disabled]), [contenteditable="true"], [tabindex]:not([tabindex="-1"])';

/** The controls Tab reaches inside `root`, in order: enabled, not inert and shown. */
export function tabStops(root: HTMLElement): HTMLElement[] {
  // Where nothing is laid out (a DOM without layout), no element has boxes; keep them all then.
  const laidOut = root.getClientRects().length > 0;
  return [...root.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (element) => element.closest("[inert]") === null && (!laidOut || element.getClientRects().length > 0),
  );
}

/** Marks the control a dialog without fields opens on: the one that changes nothing ("Cancel", "Later"). */
export const SAFE_ACTION = { "data-safe-action": "" } as const;

const FIELD = 'input:not([type="hidden"]), textarea, select, [contenteditable="true"]';

/** Where the focus goes when a dialog opens that nobody chose a control for. */
function openingFocus(root: HTMLElement): HTMLElement | null {
  const stops = tabStops(root);
  return stops.find((element) => element.matches(FIELD)) ?? stops.find((element) => element.matches("[data-safe-action]")) ?? null;
}

const PLACEMENT = {
  centre: "items-center justify-center",
  top: "items-start justify-center pt-[12vh]",
  bottom: "items-end justify-center pb-12",
} as const;

interface OpenDialog {
  element: HTMLDialogElement;
  raised: boolean;
  onKey: (event: globalThis.KeyboardEvent) => void;
}

// The open dialogs, the one on top last: keys go to the top one only.
const openDialogs: OpenDialog[] = [];
const topListeners = new Set<() => void>();

function topChanged(): void {
  for (const listener of [...topListeners]) listener();
}

/** The dialog on top, the one part of the window that is not inert while dialogs are open. */
export function topDialogElement(): HTMLDialogElement | null {
  return openDialogs.length > 0 ? openDialogs[openDialogs.length - 1].element : null;
}

export function subscribeTopDialog(listener: () => void): () => void {
  topListeners.add(listener);
  return () => void topListeners.delete(listener);
}

function isTop(entry: OpenDialog): boolean {
  return openDialogs[openDialogs.length - 1] === entry;
}

// A raised dialog (the tool-update warning) stays above dialogs opened after it.
function keepRaisedOnTop(): void {
  for (const entry of openDialogs.filter((open) => open.raised)) {
    if (isTop(entry)) continue;
    openDialogs.splice(openDialogs.indexOf(entry), 1);
    openDialogs.push(entry);
    if (typeof entry.element.showModal === "function" && entry.element.open) {
      entry.element.close();
      entry.element.showModal();
    }
  }
  topChanged();
}

/** Keeps Tab inside `root`: from the last control to the first and back, and in from outside. */
function cycleTab(root: HTMLElement, event: globalThis.KeyboardEvent): void {
  const stops = tabStops(root);
  const active = document.activeElement;
  const inside = active instanceof HTMLElement && root.contains(active);
  if (stops.length === 0) {
    event.preventDefault();
    return;
  }
  const first = stops[0];
  const last = stops[stops.length - 1];
  if (event.shiftKey && (!inside || active === first)) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && (!inside || active === last)) {
    event.preventDefault();
    first.focus();
  }
}

/**
 * Every dialog of the program: a modal `<dialog>` (so the page behind is inert and the focus
 * stays inside), dimmed behind, that keeps Tab cycling through its own controls, gives the focus
 * back to where it was when it closes, and leaves each dialog its own rules for Escape and for a
 * press outside. While it is the top dialog, Escape is its key before any other handler of the
 * page. The owner mounts it while open and unmounts it to close.
 */
export function Dialog({
  onDismiss,
  keepOnOutsidePress = false,
  ownEscape = false,
  raised = false,
  role = "dialog",
  labelledBy,
  label,
  className,
  widthStyle,
  placement = "centre",
  initialFocus,
  panelRef,
  testId,
  children,
}: DialogProps) {
  const dialog = useRef<HTMLDialogElement>(null);
  const dismiss = useRef(onDismiss);
  dismiss.current = onDismiss;
  const escapeIsOwn = useRef(ownEscape);
  escapeIsOwn.current = ownEscape;
  // Read while rendering, before the content's own autofocus runs in the commit.
  const [opener] = useState(() => (typeof document === "undefined" ? null : (document.activeElement as HTMLElement | null)));

  useLayoutEffect(() => {
    const element = dialog.current;
    if (!element) return;
    const focusedByContent = element.contains(document.activeElement) ? (document.activeElement as HTMLElement) : null;
    if (typeof element.showModal === "function") {
      if (!element.open) element.showModal();
    } else {
      element.setAttribute("open", ""); // a DOM without modal dialogs (the unit tests')
    }
    const entry: OpenDialog = {
      element,
      raised,
      onKey: (event) => {
        if (!isTop(entry)) return;
        if (event.key === "Tab") cycleTab(element, event);
        if (event.key !== "Escape" || escapeIsOwn.current) return;
        event.preventDefault(); // also keeps the platform from closing the element itself
        event.stopImmediatePropagation();
        dismiss.current?.();
      },
    };
    openDialogs.push(entry);
    if (!raised) keepRaisedOnTop();
    else topChanged();
    window.addEventListener("keydown", entry.onKey, true);
    // The platform's own close (its cancel) would close the element under the owner's state.
    const onCancel = (event: Event) => event.preventDefault();
    element.addEventListener("cancel", onCancel);
    // Opening a modal dialog focuses its first control, its close button here, unless told.
    const target = initialFocus?.current ?? focusedByContent ?? openingFocus(element);
    if (target) target.focus();
    return () => {
      window.removeEventListener("keydown", entry.onKey, true);
      element.removeEventListener("cancel", onCancel);
      openDialogs.splice(openDialogs.indexOf(entry), 1);
      topChanged();
      if (typeof element.close === "function" && element.open) element.close();
      if (opener?.isConnected) opener.focus();
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- opened once per mount; later props reach it through the refs above
  }, []);

  return (
    <dialog
      ref={dialog}
      data-testid={testId}
      role={role}
      aria-modal="true"
      aria-labelledby={labelledBy}
      aria-label={labelledBy ? undefined : label}
      onMouseDown={(event) => {
        // The element itself fills the window: a press on it, not on the panel, is outside.
        if (event.target === event.currentTarget && !keepOnOutsidePress) dismiss.current?.();
      }}
      className={`fixed inset-0 m-0 hidden h-full max-h-none w-full max-w-none overflow-hidden border-0 bg-transparent p-4 open:flex backdrop:bg-zinc-950/40 backdrop:backdrop-blur-sm ${
        PLACEMENT[placement]
      }`}
    >
      <div
        ref={panelRef}
        style={widthStyle ? { width: widthStyle } : undefined}
        className={`flex max-h-full flex-col rounded-xl border border-zinc-200 bg-white text-sm text-zinc-800 shadow-2xl dark:border-zinc-800 dark:bg-zinc-900 dark:text-zinc-100 ${className}`}
      >
        {children}
      </div>
    </dialog>
  );
}

/** A dialog's close button: the icon "x", named "Close". */
export function DialogCloseButton({ onClose, disabled = false, className = "" }: { onClose: () => void; disabled?: boolean; className?: string }) {
  return (
    <button
      type="button"
      aria-label="Close"
      disabled={disabled}
      onClick={onClose}
      className={`rounded p-1 text-zinc-500 hover:bg-zinc-100 disabled:opacity-40 dark:hover:bg-zinc-800 ${className}`}
    >
      <X size={16} aria-hidden />
    </button>
  );
}

/** The title row most dialogs share: an optional icon, the title and a close button. */
export function DialogHeader({
  id,
  icon,
  title,
  onClose,
  closeDisabled = false,
}: {
  id: string;
  icon?: ReactNode;
  title: ReactNode;
  onClose: () => void;
  closeDisabled?: boolean;
}) {
  return (
    <header className="flex items-center gap-2 border-b border-zinc-200 px-4 py-3 dark:border-zinc-800">
      {icon}
      <h2 id={id} className="min-w-0 flex-1 truncate font-semibold">
        {title}
      </h2>
      <DialogCloseButton onClose={onClose} disabled={closeDisabled} />
    </header>
  );
}
