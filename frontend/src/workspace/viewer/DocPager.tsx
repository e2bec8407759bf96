import { ChevronLeft, ChevronRight } from "lucide-react";
import type { DocEntry } from "../../native/types";

export interface DocPagerProps {
  previous: DocEntry | null;
  next: DocEntry | null;
  onNavigate: (relPath: string) => void;
}

const cell =
  "flex min-w-0 flex-col gap-1 rounded-lg border border-zinc-200 px-4 py-3 text-sm hover:border-zinc-300 hover:bg-zinc-100/70 dark:border-zinc-800 dark:hover:border-zinc-700 dark:hover:bg-zinc-900";

/** The previous and the next page of the list, each a button with its title. */
export function DocPager({ previous, next, onNavigate }: DocPagerProps) {
  if (!previous && !next) return null;
  return (
    <nav aria-label="Doc navigation" className="grid grid-cols-2 gap-4">
      {previous ? (
        <button type="button" className={`${cell} items-start text-left`} onClick={() => onNavigate(previous.rel_path)}>
          <span className="inline-flex items-center gap-1 text-xs text-zinc-500 dark:text-zinc-400">
            <ChevronLeft size={14} aria-hidden />
            Previous
          </span>
          <span className="w-full truncate font-medium" title={previous.title}>
            {previous.title}
          </span>
        </button>
      ) : (
        <div />
      )}
      {next ? (
        <button type="button" className={`${cell} items-end text-right`} onClick={() => onNavigate(next.rel_path)}>
          <span className="inline-flex items-center gap-1 text-xs text-zinc-500 dark:text-zinc-400">
            Next
            <ChevronRight size={14} aria-hidden />
          </span>
          <span className="w-full truncate font-medium" title={next.title}>
            {next.title}
          </span>
        </button>
      ) : (
        <div />
      )}
    </nav>
  );
}
