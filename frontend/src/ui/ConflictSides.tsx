// How one git conflict region looks: an amber frame, its head, and both sides as plain text. The
// rich editor's block adds the ways to settle it; the reading view shows it as it is.
import { Cloud, Laptop, TriangleAlert } from "lucide-react";
import type { ReactNode } from "react";

export type Side = "ours" | "theirs";

export const SIDE_NAME: Record<Side, string> = { ours: "Mine", theirs: "Cloud" };

export const conflictButton =
  "rounded-md border border-zinc-300 bg-white px-2.5 py-1 text-xs font-medium text-zinc-700 hover:bg-zinc-100 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-200 dark:hover:bg-zinc-800";

export const CONFLICT_FRAME =
  "conflict-block not-prose my-4 rounded-lg border-2 border-amber-400 bg-amber-50/60 p-3 text-sm dark:border-amber-500/70 dark:bg-amber-950/20";

export function ConflictHead() {
  return (
    <div className="mb-2 flex items-center gap-1.5 font-medium text-amber-800 dark:text-amber-300">
      <TriangleAlert size={15} aria-hidden />
      Conflicting change
    </div>
  );
}

/** One side: its name, its text (wrapped, scrolling past 12 rem) and what may go below. */
export function SidePane({ side, text, children }: { side: Side; text: string; children?: ReactNode }) {
  const Icon = side === "ours" ? Laptop : Cloud;
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      <div className="flex items-center gap-1 text-xs font-medium text-zinc-700 dark:text-zinc-300">
        <Icon size={13} aria-hidden />
        {SIDE_NAME[side]}
      </div>
      <pre
        className="max-h-48 min-h-10 overflow-auto rounded-md border border-zinc-200 bg-white p-2 font-mono text-xs break-words whitespace-pre-wrap text-zinc-800 dark:border-zinc-800 dark:bg-zinc-900 dark:text-zinc-200"
        data-side={side}
      >
        {text === "" ? <span className="text-zinc-400 italic">(empty)</span> : text}
      </pre>
      {children}
    </div>
  );
}

/** A conflict region to read: both sides, nothing to press. */
export function ConflictSides({ ours, theirs }: { ours: string; theirs: string }) {
  return (
    <div className={CONFLICT_FRAME} role="group" aria-label="Conflicting change" data-conflict-view="read-only">
      <ConflictHead />
      <div className="grid grid-cols-2 gap-3">
        <SidePane side="ours" text={ours} />
        <SidePane side="theirs" text={theirs} />
      </div>
    </div>
  );
}
