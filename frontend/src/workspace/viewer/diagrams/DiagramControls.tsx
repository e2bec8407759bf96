import type { ReactNode } from "react";

/** The buttons at a diagram's top right; their presses never reach the diagram below. */
export function DiagramControls({ children }: { children: ReactNode }) {
  return (
    <div
      className="absolute top-2 right-2 z-10 flex gap-1 opacity-70 transition-opacity hover:opacity-100"
      onPointerDown={(event) => event.stopPropagation()}
      onClick={(event) => event.stopPropagation()}
    >
      {children}
    </div>
  );
}

export function DiagramButton({ label, onClick, children }: { label: string; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      title={label}
      aria-label={label}
      onClick={onClick}
      className="inline-flex h-7 min-w-7 items-center justify-center gap-1 rounded-md border border-zinc-200 bg-white/90 px-1.5 text-xs text-zinc-700 shadow-sm hover:bg-zinc-100 dark:border-zinc-700 dark:bg-zinc-900/90 dark:text-zinc-200 dark:hover:bg-zinc-800"
    >
      {children}
    </button>
  );
}
