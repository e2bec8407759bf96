import { X } from "lucide-react";
import type { ReactNode, RefObject } from "react";

/** The frame both editor dialogs share: a dimmed overlay with a centred panel and its head. */
export function EditorDialogFrame({
  title,
  panel,
  onClose,
  children,
}: {
  title: string;
  panel: RefObject<HTMLDivElement>;
  onClose: () => void;
  children: ReactNode;
}) {
  return (
    <div className="fixed inset-0 z-50 flex items-start justify-center bg-black/20 pt-[12vh] backdrop-blur-[1px]">
      <div
        ref={panel}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        className="flex max-h-[70vh] w-[30rem] max-w-[92vw] flex-col overflow-hidden rounded-xl border border-zinc-200 bg-white text-sm shadow-2xl dark:border-zinc-800 dark:bg-zinc-900"
      >
        <div className="flex items-center justify-between border-b border-zinc-200 px-4 py-2.5 dark:border-zinc-800">
          <span className="font-medium">{title}</span>
          <button
            type="button"
            aria-label="Close"
            onClick={onClose}
            className="rounded p-1 text-zinc-500 hover:bg-zinc-100 dark:hover:bg-zinc-800"
          >
            <X size={15} aria-hidden />
          </button>
        </div>
        {children}
      </div>
    </div>
  );
}
