import { useEffect, useRef, type ReactNode } from "react";
import { type ProjectStore, shallowEqual, sidebarPlacement, useWorkspaceSlice, type WorkspaceState } from "./store";

interface Props {
  store: ProjectStore;
  children: ReactNode;
}

function sidebarSlice(s: WorkspaceState) {
  return {
    placement: sidebarPlacement(s),
    sidebarWidth: s.sidebarWidth,
    windowWidth: s.windowWidth,
    selected: s.selected,
    loading: s.loading,
    empty: s.docs.length === 0,
  };
}

/**
 * The left column and its resize handle; the tree inside keeps its width while it folds away. In
 * a window too narrow for it, the tree opened with its toggle lies over the page instead, and
 * picking a page there puts it away again.
 */
export function Sidebar({ store, children }: Props) {
  const state = useWorkspaceSlice(store, sidebarSlice, shallowEqual);
  const drag = useRef<{ x: number; width: number } | null>(null);
  const collapsed = state.placement === "hidden";
  const over = state.placement === "over";
  // Over the page it leaves a strip of the page to see (and to press to put it away).
  const treeWidth = over ? Math.min(state.sidebarWidth, state.windowWidth - 48) : state.sidebarWidth;
  const width = collapsed ? 0 : treeWidth;

  const shownSelection = useRef(state.selected);
  useEffect(() => {
    if (over && state.selected !== shownSelection.current) store.closeOverlays();
    shownSelection.current = state.selected;
  }, [over, state.selected, store]);

  const startResize = (event: React.MouseEvent) => {
    if (event.button !== 0) return;
    event.preventDefault();
    drag.current = { x: event.clientX, width: state.sidebarWidth };
    const body = document.body.style;
    const previous = { cursor: body.cursor, userSelect: body.userSelect };
    body.cursor = "col-resize";
    body.userSelect = "none";
    const onMove = (move: MouseEvent) => {
      if (drag.current) store.setSidebarWidth(drag.current.width + (move.clientX - drag.current.x));
    };
    const onUp = () => {
      drag.current = null;
      body.cursor = previous.cursor;
      body.userSelect = previous.userSelect;
      window.removeEventListener("mousemove", onMove);
      window.removeEventListener("mouseup", onUp);
    };
    window.addEventListener("mousemove", onMove);
    window.addEventListener("mouseup", onUp);
  };

  return (
    <>
      <aside
        data-testid="sidebar"
        aria-label="Sidebar"
        data-placement={state.placement}
        className={
          over
            ? "absolute inset-y-0 left-0 z-20 overflow-hidden border-r border-zinc-200 bg-zinc-50 shadow-xl dark:border-zinc-800 dark:bg-zinc-900"
            : "shrink-0 overflow-hidden border-zinc-200 bg-zinc-50/60 transition-[width] duration-300 dark:border-zinc-800 dark:bg-zinc-900/40"
        }
        style={{ width }}
        aria-hidden={collapsed}
        // Folded away, its rows are out of reach of Tab too.
        {...(collapsed ? { inert: "" } : {})}
      >
        <div className="h-full transition-opacity duration-200" style={{ width: treeWidth, opacity: collapsed ? 0 : 1 }}>
          {state.loading ? null : state.empty ? (
            <p className="p-4 text-sm text-zinc-500 dark:text-zinc-400">
              No markdown files under <code className="font-mono text-xs">.project/docs/</code>.
            </p>
          ) : (
            children
          )}
        </div>
      </aside>
      <div
        role="separator"
        aria-orientation="vertical"
        title="Drag to resize · double-click to reset"
        onMouseDown={state.placement !== "docked" ? undefined : startResize}
        onDoubleClick={state.placement !== "docked" ? undefined : () => store.resetSidebarWidth()}
        className={
          state.placement !== "docked"
            ? "pointer-events-none w-0"
            : "w-1 shrink-0 cursor-col-resize border-l border-zinc-200 hover:bg-sky-500/30 dark:border-zinc-800"
        }
      />
    </>
  );
}
