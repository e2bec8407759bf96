import { Plus } from "lucide-react";
import { useEffect, useLayoutEffect, useMemo, useReducer, useRef, useState, type DragEvent, type KeyboardEvent } from "react";
import type { DocEntry, GitStatusEntry } from "../../native/types";
import { displayTitle } from "../pageText";
import type { NewPageTarget } from "../store";
import { DeletePageDialog } from "./DeletePageDialog";
import { DocTreeNode, ROW_HEIGHT, type RowHandlers } from "./DocTreeNode";
import { NewPageDialog } from "./NewPageDialog";
import { TreeContextMenu } from "./TreeContextMenu";
import { dragImageOf } from "./dragImage";
import { treeKeyAction } from "./treeKeys";
import { buildTree, dropTargetAt, planDrop, visibleRows, type DropZone } from "./treeModel";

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

/** A folder entry has sub-pages when any entry names it as parent, as a page does. */
function hasChildrenIn(docs: readonly DocEntry[], entry: DocEntry): boolean {
  return docs.some((other) => other.parent_id === entry.id);
}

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
  // The row that holds the tree's one Tab stop; the selected page's row until the keys move it.
  const [activeId, setActiveId] = useState<string | null>(null);
  const focusActive = useRef(false);
  const [focusRequests, redraw] = useReducer((n: number) => n + 1, 0);
  /** Moves the focus to the row holding the Tab stop once it is drawn. */
  const requestFocus = () => {
    focusActive.current = true;
    redraw();
  };
  const latest = useRef({ docs, rows, onSelect, onMove });
  latest.current = { docs, rows, onSelect, onMove };

  const selectedId = docs.find((entry) => !entry.is_dir && entry.rel_path === selected)?.id ?? null;
  useEffect(() => {
    if (selectedId !== null) setActiveId(selectedId);
  }, [selectedId]);
  const active = rows.some((row) => row.node.entry.id === activeId) ? activeId : (selectedId ?? rows[0]?.node.entry.id ?? null);

  const handlers = useMemo<RowHandlers>(() => {
    const toggle = (id: string) =>
      setCollapsed((shut) => {
        const next = new Set(shut);
        if (!next.delete(id)) next.add(id);
        return next;
      });
    return {
      onActivate: (entry) => {
        setActiveId(entry.id);
        requestFocus();
        if (entry.is_dir) toggle(entry.id);
        else latest.current.onSelect(entry.rel_path);
      },
      onToggle: toggle,
      onNewPage: (entry) => setDialog({ kind: "new", ...newPageTarget(entry) }),
      onContextMenu: (event, entry) => {
        event.preventDefault();
        setMenu({ x: event.clientX, y: event.clientY, entry, hasChildren: hasChildrenIn(latest.current.docs, entry) });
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
        // A small label beside the pointer instead of the whole row under it, which would hide
        // the rows being aimed at.
        const image = dragImageOf(displayTitle(entry.title));
        event.dataTransfer.setDragImage(image.element, image.offsetX, image.offsetY);
        requestAnimationFrame(image.remove);
      },
      onDragEnd: () => {
        dragging.current = null;
        setIndicator(null);
      },
    };
  }, []);

  /** Where the dragged page would land at this pointer position; null where it cannot go. */
  const dropTargetOf = (event: DragEvent<HTMLElement>) => {
    const list = scroller.current;
    if (dragging.current === null || !list) return null;
    const y = event.clientY - list.getBoundingClientRect().top + list.scrollTop;
    return dropTargetAt(latest.current.rows, ROW_HEIGHT, y, latest.current.docs, dragging.current);
  };

  // The engine asks with "dragenter" instead of "dragover" whenever the pointer comes onto another
  // element, and takes that answer for the position: both are answered alike, or a drop released
  // just after crossing into a row's title is refused while the line shows.
  const onDragOver = (event: DragEvent<HTMLElement>) => {
    const target = dropTargetOf(event);
    if (!target) {
      // Over a row it may not go to, or below the rows: no drop, and no line.
      setIndicator(null);
      return;
    }
    event.preventDefault();
    event.dataTransfer.dropEffect = "move";
    const { id } = target.entry;
    setIndicator((shown) => (shown?.id === id && shown.zone === target.zone ? shown : { id, zone: target.zone }));
  };

  const onDragLeave = (event: DragEvent<HTMLElement>) => {
    // The engine names no element the pointer went to; whether it left the list is where it is.
    const box = event.currentTarget.getBoundingClientRect();
    const inside = event.clientX >= box.left && event.clientX < box.right && event.clientY >= box.top && event.clientY < box.bottom;
    if (!inside) setIndicator(null);
  };

  const onDrop = (event: DragEvent<HTMLElement>) => {
    const target = dropTargetOf(event);
    const dragged = latest.current.docs.find((entry) => entry.id === dragging.current);
    setIndicator(null);
    dragging.current = null;
    if (!dragged || !target) return;
    event.preventDefault();
    const plan = planDrop(latest.current.docs, dragged, target.entry, target.zone);
    if (plan) latest.current.onMove(dragged.rel_path, plan.destParentRel, plan.destPosition);
  };

  const openDelete = (entry: DocEntry) => setDialog({ kind: "delete", entry, hasChildren: hasChildrenIn(docs, entry) });

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    // Keys on a row's own buttons (the focused row's "+") are theirs.
    if (active === null || !(event.target as HTMLElement).matches('[role="treeitem"]')) return;
    const action = treeKeyAction(rows, active, event);
    if (!action) return;
    event.preventDefault();
    switch (action.kind) {
      case "focus":
        setActiveId(action.id);
        requestFocus();
        break;
      case "toggle":
        handlers.onToggle(action.id);
        break;
      case "open":
        onSelect(action.entry.rel_path);
        break;
      case "delete":
        openDelete(action.entry);
        break;
      case "menu": {
        const box = (event.target as HTMLElement).getBoundingClientRect();
        setMenu({ x: box.left + 24, y: box.bottom, entry: action.entry, hasChildren: hasChildrenIn(docs, action.entry) });
        break;
      }
    }
  };

  const activeIndex = active === null ? -1 : rows.findIndex((row) => row.node.entry.id === active);

  // A row the keys moved to is scrolled into view, drawn, then focused.
  useLayoutEffect(() => {
    const list = scroller.current;
    if (!focusActive.current || !list || activeIndex < 0) return;
    const top = activeIndex * ROW_HEIGHT;
    if (top < list.scrollTop) list.scrollTop = top;
    else if (top + ROW_HEIGHT > list.scrollTop + list.clientHeight) list.scrollTop = top + ROW_HEIGHT - list.clientHeight;
    const row = list.querySelector<HTMLElement>(`[data-row-id="${CSS.escape(rows[activeIndex].node.entry.id)}"]`);
    if (!row) {
      // Not drawn yet: draw the rows around it, and this runs again.
      setView({ top: list.scrollTop, height: list.clientHeight });
      return;
    }
    focusActive.current = false;
    row.focus({ preventScroll: true });
  }, [activeIndex, rows, view, focusRequests]);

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

  const focusRow = (id: string) => {
    scroller.current?.querySelector<HTMLElement>(`[data-row-id="${CSS.escape(id)}"]`)?.focus({ preventScroll: true });
  };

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
      <ul
        ref={scroller}
        role="tree"
        aria-label="Pages"
        // While the row holding the Tab stop is scrolled out of the drawn rows, the list holds it.
        tabIndex={activeIndex >= first && activeIndex < last ? -1 : 0}
        onFocus={(event) => {
          if (event.target !== event.currentTarget || activeIndex < 0) return;
          requestFocus();
        }}
        onKeyDown={onKeyDown}
        onDragEnter={onDragOver}
        onDragOver={onDragOver}
        onDragLeave={onDragLeave}
        onDrop={onDrop}
        className="min-h-0 flex-1 overflow-y-auto px-1.5 pb-4 focus:outline-none"
      >
        <li role="none" style={{ height: first * ROW_HEIGHT }} />
        {shown.map(({ node, expanded, status }) => (
          <DocTreeNode
            key={node.entry.id}
            entry={node.entry}
            hasChildren={node.children.length > 0}
            expanded={expanded}
            selected={node.entry.rel_path === selected}
            active={node.entry.id === active}
            hasDraft={draftPaths.has(node.entry.rel_path)}
            status={status}
            zone={indicator?.id === node.entry.id ? indicator.zone : null}
            handlers={handlers}
          />
        ))}
        <li role="none" style={{ height: (rows.length - last) * ROW_HEIGHT }} />
      </ul>
      {menu && (
        <TreeContextMenu
          x={menu.x}
          y={menu.y}
          isDir={menu.entry.is_dir}
          onClose={() => {
            setMenu(null);
            focusRow(menu.entry.id);
          }}
          onNewPage={() => {
            setMenu(null);
            // The dialog gives the focus back to where it was when it opened: the row.
            focusRow(menu.entry.id);
            setDialog({ kind: "new", ...newPageTarget(menu.entry) });
          }}
          onDelete={() => {
            setMenu(null);
            focusRow(menu.entry.id);
            openDelete(menu.entry);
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
