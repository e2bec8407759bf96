import { CircleAlert, CircleCheck, Info, X, type LucideIcon } from "lucide-react";
import { useEffect, useLayoutEffect, useRef, useState, useSyncExternalStore } from "react";
import { createPortal } from "react-dom";
import { afterTwoFrames } from "../shell/afterFrames";
import { subscribeTopDialog, topDialogElement } from "./Dialog";
import { TOAST_BOTTOM, TOAST_MAX_HEIGHT } from "./toastLift";
import { TOAST_DISMISS_MS, TOAST_HIDE_MS, toastDuration, windowToasts, type ToastKind, type ToastQueue, type ToastRecord } from "./toastRecord";

const ICON: Record<ToastKind, LucideIcon> = { info: Info, success: CircleCheck, error: CircleAlert };
const COLOURS: Record<ToastKind, string> = {
  info: "border-zinc-200 bg-white text-zinc-800 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100",
  success:
    "border-emerald-200 bg-emerald-50 text-emerald-900 dark:border-emerald-800 dark:bg-emerald-950 dark:text-emerald-100",
  error: "border-red-200 bg-red-50 text-red-900 dark:border-red-800 dark:bg-red-950 dark:text-red-100",
};

const noDialog = () => null;

/**
 * Every toast of the window, newest at the bottom, in the one place toasts appear: the bottom
 * right of the window, 48 px above its bottom edge (and above a bar floating there) and 16 px from
 * its right. While a dialog is open everything but the top dialog is inert and lies below its
 * backdrop, so the stack moves into that dialog (the same elements, their timing kept) and is
 * read and dismissed there.
 */
export function ToastStack({ queue = windowToasts }: { queue?: ToastQueue }) {
  const toasts = useSyncExternalStore(queue.subscribe, queue.getSnapshot);
  const topDialog = useSyncExternalStore(subscribeTopDialog, topDialogElement, noDialog);
  const [layer] = useState(() => {
    const element = document.createElement("div");
    element.style.display = "contents"; // no box of its own, inside a dialog's flex layout too
    return element;
  });
  useLayoutEffect(() => {
    (topDialog ?? document.body).appendChild(layer);
  }, [topDialog, layer]);
  useLayoutEffect(() => () => layer.remove(), [layer]);
  if (toasts.length === 0) return null;
  return createPortal(
    <div
      style={{ bottom: TOAST_BOTTOM, maxHeight: TOAST_MAX_HEIGHT }}
      className="pointer-events-none fixed right-4 z-50 flex w-[280px] flex-col items-end gap-2 overflow-y-auto">
      {toasts.map((toast) => (
        <Toast key={toast.id} toast={toast} onRemove={() => queue.remove(toast.id)} />
      ))}
    </div>,
    layer,
  );
}

interface Props {
  toast: ToastRecord | null;
  /** Asked once the toast has faded out; the owner then drops the record. */
  onRemove: () => void;
}

/** One toast; its owner places it. */
export function Toast({ toast, onRemove }: Props) {
  if (!toast) return null;
  // A new record remounts the body, which restarts the whole timing.
  return <ToastBody key={toast.id} toast={toast} onRemove={onRemove} />;
}

function ToastBody({ toast, onRemove }: { toast: ToastRecord; onRemove: () => void }) {
  const [visible, setVisible] = useState(false);
  const [leaving, setLeaving] = useState<number | null>(null);
  // The owner may pass a new callback on every render; that must not restart the fade-out.
  const remove = useRef(onRemove);
  remove.current = onRemove;

  useEffect(() => afterTwoFrames(() => setVisible(true)), []);

  const duration = toastDuration(toast);
  useEffect(() => {
    if (duration <= 0) return;
    const timer = setTimeout(() => setLeaving(TOAST_HIDE_MS), duration);
    return () => clearTimeout(timer);
  }, [duration]);

  useEffect(() => {
    if (leaving === null) return;
    const timer = setTimeout(() => remove.current(), leaving);
    return () => clearTimeout(timer);
  }, [leaving]);

  const Icon = ICON[toast.kind];
  const shown = visible && leaving === null;
  return (
    <div
      role="status"
      aria-live="polite"
      className={`pointer-events-auto flex w-full items-start gap-2 rounded-lg border px-3 py-2 text-sm shadow-lg transition duration-200 ${COLOURS[toast.kind]} ${shown ? "translate-y-0 opacity-100" : "translate-y-2 opacity-0"}`}
    >
      <Icon size={16} className="mt-0.5 shrink-0" aria-hidden />
      <span className="min-w-0 flex-1 break-words">
        {toast.message}
        {toast.detail && (
          <span className="mt-1 block font-mono text-[11px] leading-snug break-words whitespace-pre-wrap opacity-75 select-text">
            {toast.detail}
          </span>
        )}
      </span>
      <button
        type="button"
        aria-label="Dismiss"
        onClick={() => setLeaving((current) => current ?? TOAST_DISMISS_MS)}
        className="-mr-1 shrink-0 rounded p-0.5 opacity-60 hover:opacity-100"
      >
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}
