import { useEffect, useRef, type ReactNode } from "react";

interface Props {
  /** Escape and a press outside the panel call this; undefined while the dialog must stay. */
  onDismiss?: () => void;
  role?: "dialog" | "alertdialog";
  labelledBy: string;
  /** Tailwind width and height limits of the panel. */
  panelClassName: string;
  /** The tool-update dialog sits above the others. */
  raised?: boolean;
  /** Handle Escape before any other handler of the page (capture phase). */
  escapeFirst?: boolean;
  children: ReactNode;
}

/** A modal layer over the whole window, dimmed and blurred behind. */
export function ModalLayer({ onDismiss, role = "dialog", labelledBy, panelClassName, raised, escapeFirst, children }: Props) {
  const dismiss = useRef(onDismiss);
  dismiss.current = onDismiss;

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      if (escapeFirst) event.stopImmediatePropagation();
      event.preventDefault();
      dismiss.current?.();
    };
    window.addEventListener("keydown", onKey, { capture: escapeFirst });
    return () => window.removeEventListener("keydown", onKey, { capture: escapeFirst });
  }, [escapeFirst]);

  return (
    <div
      className={`fixed inset-0 flex items-center justify-center bg-zinc-950/40 p-4 backdrop-blur-sm ${raised ? "z-[60]" : "z-50"}`}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) dismiss.current?.();
      }}
    >
      <div
        role={role}
        aria-modal="true"
        aria-labelledby={labelledBy}
        className={`flex w-full flex-col rounded-xl border border-zinc-200 bg-white text-sm shadow-2xl dark:border-zinc-800 dark:bg-zinc-900 ${panelClassName}`}
      >
        {children}
      </div>
    </div>
  );
}
