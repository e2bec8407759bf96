import { Plus } from "lucide-react";
import { useEffect, useMemo, useRef, useState, type DragEvent, type MouseEvent } from "react";
import type { DocEntry, GitStatusEntry } from "../../native/types";
import { displayTitle } from "../pageText";
import type { NewPageTarget } from "../store";
import { DeletePageDialog } from "./DeletePageDialog";
import { DocTreeNode, ROW_HEIGHT, type RowHandlers } from "./DocTreeNode";
import { NewPageDialog } from "./NewPageDialog";
import { TreeContextMenu } from "./TreeContextMenu";
import { buildTree, dropZoneAt, isSelfOrDescendant, planDrop, visibleRows, type DropZone } from "./treeModel";

/** Rows drawn beyond the visible ones, so a quick scroll shows no gap. */
const OVERSCAN = 12;

export interface DocTreeProps {
  docs: DocEntry[];
  selected: string | null;
  statusMap: ReadonlyMap<string, string>;
  draftPaths: ReadonlySet<string>;
  projectRoot: string;
  onSelect: (relPath: string) => void;
  /** Creates the page, reloads the tree and selects it; rejects with the error text. */
  onCreatePage: (target: NewPageTarget, title: string) => Promise<unknown>;
  /** Deletes the page or folder with everything below it; rejects with the error text. */
  onDeletePage: (relPath: string) => Promise<void>;
  /** The files a delete of the entry would take that git's history does not hold; rejects when git cannot tell. */
  uncommittedFiles: (relPath: string) => Promise<GitStatusEntry[]>;
  onMove: (srcRel: string, destParentRel: string, destPosition: number) => void;
  /** How many unsaved drafts a delete of this entry would discard. */
  draftsRemovedBy: (entry: DocEntry) => number;
}

type Dialog =
  | { kind: "new"; target: NewPageTarget; label: string }
  | { kind: "delete"; entry: DocEntry; hasChildren: boolean }
  | null;

function newPageTarget(entry: DocEntry): { target: NewPageTarget; label: string } {
  return { target: entry.is_dir ? { kind: "dir", entry } : { kind: "page", entry }, label: displayTitle(entry.title) };
}

const DOC_DRAG_TYPE = "application/x-doc-rel";

export function DocTree(props: DocTreeProps) {
  const { docs, selected, statusMap, draftPaths, onSelect, onMove } = props;
  const tree = useMemo(() => buildTree(docs), [docs]);
  // Expansion is kept by id, so a row that stays keeps its state when the list changes.
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const rows = useMemo(() => visibleRows(tree, collapsed, statusMap), [tree, collapsed, statusMap]);
  const scroller = useRef<HTMLUListElement>(null);
  const [view, setView] = useState({ top: 0, height: 800 });
  const [dialog, setDialog] = useState<Dialog>(null);
  const [menu, setMenu] = useState<{ x: number; y: number; entry: DocEntry; hasChildren: boolean } | null>(null);
  const dragging = useRef<string | null>(null);
  const [indicator, setIndicator] = useState<{ id: string; zone: DropZone } | null>(null);
  const latest = useRef({ docs, onSelect, onMove });
  latest.current = { docs, onSelect, onMove };

  const handlers = useMemo<RowHandlers>(() => {
    const draggedEntry = () => latest.current.docs.find((entry) => entry.id === dragging.current) ?? null;
    const zoneOf = (event: DragEvent, entry: DocEntry) => {
      const rect = event.currentTarget.getBoundingClientRect();
      return dropZoneAt(event.clientY - rect.top, rect.height, entry);
    };
    return {
      onSelect: (relPath) => latest.current.onSelect(relPath),
      onToggle: (id) =>
        setCollapsed((shut) => {
          const next = new Set(shut);
          if (!next.delete(id)) next.add(id);
          return next;
        }),
      onNewPage: (entry) => setDialog({ kind: "new", ...newPageTarget(entry) }),
      onContextMenu: (event: MouseEvent, entry, hasChildren) => {
        event.preventDefault();
        setMenu({ x: event.clientX, y: event.clientY, entry, hasChildren });
      },
      onDragStart: (event, entry) => {
        if (entry.is_dir) {
          event.preventDefault();
          return;
        }
        dragging.current = entry.id;
        event.dataTransfer.setData(DOC_DRAG_TYPE, entry.rel_path);
        event.dataTransfer.setData("text/plain", entry.title);
        event.dataTransfer.effectAllowed = "move";
      },
      onDragOver: (event, entry) => {
        if (dragging.current === null || isSelfOrDescendant(latest.current.docs, dragging.current, entry)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = "move";
        const zone = zoneOf(event, entry);
        setIndicator((shown) => (shown?.id === entry.id && shown.zone === zone ? shown : { id: entry.id, zone }));
      },
      onDragLeave: (event, entry) => {
        const to = event.relatedTarget as Node | null;
        if (to && event.currentTarget.contains(to)) return;
        setIndicator((shown) => (shown?.id === entry.id ? null : shown));
      },
      onDrop: (event, entry) => {
        const dragged = draggedEntry();
        setIndicator(null);
        dragging.current = null;
        if (!dragged) return;
        event.preventDefault();
        const plan = planDrop(latest.current.docs, dragged, entry, zoneOf(event, entry));
        if (plan) latest.current.onMove(dragged.rel_path, plan.destParentRel, plan.destPosition);
      },
      onDragEnd: () => {
        dragging.current = null;
        setIndicator(null);
      },
    };
  }, []);

  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const measure = () => setView({ top: element.scrollTop, height: element.clientHeight });
    measure();
    element.addEventListener("scroll", measure, { passive: true });
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(element);
    return () => {
      element.removeEventListener("scroll", measure);
      observer?.disconnect();
    };
  }, []);

  // Only the rows in view are drawn, so a tree of thousands of pages stays quick to expand,
  // scroll and drag over.
  const first = Math.max(0, Math.floor(view.top / ROW_HEIGHT) - OVERSCAN);
  const last = Math.min(rows.length, Math.ceil((view.top + view.height) / ROW_HEIGHT) + OVERSCAN);
  const shown = rows.slice(first, last);

  return (
    <nav aria-label="Docs" className="flex h-full flex-col">
      <div className="flex h-9 shrink-0 items-center justify-between px-3">
        <span className="text-[11px] font-semibold tracking-wide text-zinc-500 uppercase dark:text-zinc-400">Docs</span>
        <button
          type="button"
          title="New top-level page"
          aria-label="New top-level page"
          onClick={() => setDialog({ kind: "new", target: { kind: "top" }, label: "Top level" })}
          className="flex h-6 w-6 items-center justify-center rounded text-zinc-500 hover:bg-zinc-200 hover:text-zinc-900 dark:hover:bg-zinc-800 dark:hover:text-zinc-100"
        >
          <Plus size={14} aria-hidden />
        </button>
      </div>
      <ul ref={scroller} role="tree" className="min-h-0 flex-1 overflow-y-auto px-1.5 pb-4">
        <li aria-hidden style={{ height: first * ROW_HEIGHT }} />
        {shown.map(({ node, expanded, status }) => (
          <DocTreeNode
            key={node.entry.id}
            entry={node.entry}
            hasChildren={node.children.length > 0}
            expanded={expanded}
            selected={node.entry.rel_path === selected}
            hasDraft={draftPaths.has(node.entry.rel_path)}
            status={status}
            zone={indicator?.id === node.entry.id ? indicator.zone : null}
            handlers={handlers}
          />
        ))}
        <li aria-hidden style={{ height: (rows.length - last) * ROW_HEIGHT }} />
      </ul>
      {menu && (
        <TreeContextMenu
          x={menu.x}
          y={menu.y}
          isDir={menu.entry.is_dir}
          onClose={() => setMenu(null)}
          onNewPage={() => {
            setMenu(null);
            setDialog({ kind: "new", ...newPageTarget(menu.entry) });
          }}
          onDelete={() => {
            setMenu(null);
            // A folder entry has sub-pages when any entry names it as parent, as a page does.
            const hasChildren = docs.some((entry) => entry.parent_id === menu.entry.id);
            setDialog({ kind: "delete", entry: menu.entry, hasChildren });
          }}
        />
      )}
      {dialog?.kind === "new" && (
        <NewPageDialog
          label={dialog.label}
          onCreate={(title) => props.onCreatePage(dialog.target, title)}
          onClose={() => setDialog(null)}
        />
      )}
      {dialog?.kind === "delete" && (
        <DeletePageDialog
          title={displayTitle(dialog.entry.title)}
          relPath={dialog.entry.rel_path}
          isDir={dialog.entry.is_dir}
          hasChildren={dialog.hasChildren}
          uncommittedFiles={() => props.uncommittedFiles(dialog.entry.rel_path)}
          draftCount={props.draftsRemovedBy(dialog.entry)}
          onDelete={() => props.onDeletePage(dialog.entry.rel_path)}
          onClose={() => setDialog(null)}
        />
      )}
    </nav>
  );
}
