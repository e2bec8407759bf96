import { ChevronDown, ChevronRight, Pencil, Plus } from "lucide-react";
import { memo, type DragEvent, type MouseEvent } from "react";
import type { DocEntry } from "../../native/types";
import { fileStatusBadge } from "../git";
import { displayTitle, PageIcon, resolvePageIcon } from "../pageText";
import type { DropZone } from "./treeModel";

export interface RowHandlers {
  /** A click on the title: opens a page, opens or closes a folder, and focuses the row. */
  onActivate: (entry: DocEntry) => void;
  onToggle: (id: string) => void;
  onNewPage: (entry: DocEntry) => void;
  onContextMenu: (event: MouseEvent, entry: DocEntry) => void;
  onDragStart: (event: DragEvent<HTMLElement>, entry: DocEntry) => void;
  onDragEnd: () => void;
}

interface Props {
  entry: DocEntry;
  hasChildren: boolean;
  expanded: boolean;
  selected: boolean;
  /** The row holds the tree's Tab stop. */
  active: boolean;
  hasDraft: boolean;
  status: string | undefined;
  /** The drop indicator, when it is on this row. */
  zone: DropZone | null;
  handlers: RowHandlers;
}

export const ROW_HEIGHT = 28;
const FALLBACK_ICON = "file-text" as const;

/** One row of the tree; rows are drawn as a flat list, indented by depth. */
export const DocTreeNode = memo(function DocTreeNode({ entry, hasChildren, expanded, selected, active, hasDraft, status, zone, handlers }: Props) {
  const isSelected = !entry.is_dir && selected;
  const showDraft = !entry.is_dir && hasDraft;
  const badge = status === undefined ? null : fileStatusBadge(status);
  const title = displayTitle(entry.title);
  const newHint = `New ${entry.is_dir ? "page inside" : "subpage of"} \u201c${title}\u201d`;

  return (
    <li
      role="treeitem"
      data-row-id={entry.id}
      tabIndex={active ? 0 : -1}
      aria-label={title}
      aria-level={entry.depth + 1}
      aria-expanded={hasChildren ? expanded : undefined}
      aria-selected={isSelected}
      style={{ height: ROW_HEIGHT }}
      // The row's hints show beside it, not over the next row.
      data-tip-side="right"
      className="group/row relative rounded-md focus:outline-none"
    >
      <div
        data-doc-row={entry.rel_path}
        data-drop-zone={zone ?? undefined}
        draggable={!entry.is_dir}
        onDragStart={(event) => handlers.onDragStart(event, entry)}
        onDragEnd={handlers.onDragEnd}
        onContextMenu={(event) => handlers.onContextMenu(event, entry)}
        style={{ paddingLeft: `${0.5 + 0.875 * entry.depth}rem` }}
        className={`group flex h-full items-center gap-1 rounded-md pr-1.5 text-[13px] group-focus-visible/row:ring-2 group-focus-visible/row:ring-sky-600 group-focus-visible/row:ring-inset dark:group-focus-visible/row:ring-sky-400 ${
          isSelected
            ? "bg-zinc-200/80 text-zinc-950 dark:bg-zinc-800 dark:text-zinc-50"
            : "text-zinc-700 hover:bg-zinc-100 dark:text-zinc-300 dark:hover:bg-zinc-800/60"
        } ${zone === "into" ? "bg-sky-500/15 ring-2 ring-sky-500 ring-inset dark:bg-sky-400/20 dark:ring-sky-400" : ""}`}
      >
        {zone !== null && zone !== "into" && <DropLine zone={zone} />}
        {hasChildren ? (
          <button
            type="button"
            tabIndex={-1}
            aria-label={expanded ? "Collapse" : "Expand"}
            onClick={() => handlers.onToggle(entry.id)}
            className="flex h-4 w-4 shrink-0 items-center justify-center rounded text-zinc-400 hover:text-zinc-700 dark:hover:text-zinc-200"
          >
            {expanded ? <ChevronDown size={12} aria-hidden /> : <ChevronRight size={12} aria-hidden />}
          </button>
        ) : (
          <span className="h-4 w-4 shrink-0" />
        )}
        <PageIcon
          name={resolvePageIcon(entry.icon) ?? FALLBACK_ICON}
          size={14}
          className={`shrink-0 ${entry.is_dir ? "text-zinc-600 dark:text-zinc-300" : "text-zinc-400 dark:text-zinc-500"}`}
        />
        <button
          type="button"
          tabIndex={-1}
          title={badge ? `${entry.rel_path} · ${badge.label}` : entry.rel_path}
          onClick={() => handlers.onActivate(entry)}
          className={`min-w-0 flex-1 truncate text-left ${entry.is_dir ? "font-medium" : ""}`}
        >
          {title}
        </button>
        {showDraft && <Pencil size={11} aria-label="Unsaved draft" className="shrink-0 text-amber-500" />}
        <button
          type="button"
          // Tab reaches the button of the focused row only; the tree is one Tab stop.
          tabIndex={active ? 0 : -1}
          title={newHint}
          aria-label={`New subpage in ${title}`}
          onClick={() => handlers.onNewPage(entry)}
          className="flex h-5 w-5 shrink-0 items-center justify-center rounded text-zinc-400 opacity-0 group-focus-within/row:opacity-100 group-hover:opacity-100 hover:bg-zinc-200 hover:text-zinc-800 dark:hover:bg-zinc-700 dark:hover:text-zinc-100"
        >
          <Plus size={12} aria-hidden />
        </button>
        {badge && (
          <span
            aria-label={badge.label}
            className={`h-1.5 w-1.5 shrink-0 rounded-full ${badge.dotClass} ${entry.is_dir ? "opacity-60" : ""}`}
          />
        )}
      </div>
    </li>
  );
});

/**
 * The insertion line between two rows: across the boundary itself, above the neighbouring row, so
 * "below this row" and "above the next" look alike and the line shows on any row background.
 */
function DropLine({ zone }: { zone: "above" | "below" }) {
  return (
    <span
      aria-hidden
      className={`pointer-events-none absolute inset-x-1 z-10 h-0.5 rounded-full bg-sky-600 dark:bg-sky-400 ${zone === "above" ? "-top-px" : "-bottom-px"}`}
    />
  );
}
