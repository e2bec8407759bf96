import { useRef, type ReactNode } from "react";
import type { ProjectStore } from "./store/projectStore";
import { shallowEqual, useWorkspaceSlice } from "./store/useWorkspaceSlice";
import type { WorkspaceState } from "./store/workspaceState";

interface Props {
  store: ProjectStore;
  children: ReactNode;
}

function sidebarSlice(s: WorkspaceState) {
  return { sidebarCollapsed: s.sidebarCollapsed, sidebarWidth: s.sidebarWidth, loading: s.loading, empty: s.docs.length === 0 };
}

/** The left column and its resize handle; the tree inside keeps its width while it folds away. */
export function Sidebar({ store, children }: Props) {
  const state = useWorkspaceSlice(store, sidebarSlice, shallowEqual);
  const drag = useRef<{ x: number; width: number } | null>(null);
  const width = state.sidebarCollapsed ? 0 : state.sidebarWidth;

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
        className="shrink-0 overflow-hidden border-zinc-200 bg-zinc-50/60 transition-[width] duration-300 dark:border-zinc-800 dark:bg-zinc-900/40"
        style={{ width }}
        aria-hidden={state.sidebarCollapsed}
      >
        <div
          className="h-full transition-opacity duration-200"
          style={{ width: state.sidebarWidth, opacity: state.sidebarCollapsed ? 0 : 1 }}
        >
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
        onMouseDown={state.sidebarCollapsed ? undefined : startResize}
        onDoubleClick={state.sidebarCollapsed ? undefined : () => store.resetSidebarWidth()}
        className={
          state.sidebarCollapsed
            ? "pointer-events-none w-0"
            : "w-1 shrink-0 cursor-col-resize border-l border-zinc-200 hover:bg-sky-500/30 dark:border-zinc-800"
        }
      />
    </>
  );
}
