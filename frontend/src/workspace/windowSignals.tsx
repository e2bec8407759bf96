// What the workspace tells the shell about the window: the page part of its title, and when it
// first has something to show. Neither draws anything.
import { useEffect, useRef } from "react";
import { afterTwoFrames } from "../shell/afterFrames";
import { pageTitle } from "./store/derived";
import type { ProjectStore } from "./store/projectStore";
import { useWorkspaceSlice } from "./store/useWorkspaceSlice";
import type { WorkspaceState } from "./store/workspaceState";

export function PageTitleSignal({ store, onPageTitle }: { store: ProjectStore; onPageTitle: (title: string | null) => void }) {
  const title = useWorkspaceSlice(store, pageTitle);
  useEffect(() => onPageTitle(title), [title, onPageTitle]);
  return null;
}

/** Loading has ended, and the selected page (if any) has been read; an empty text counts. */
function readyToPaint(state: WorkspaceState): boolean {
  if (state.loading) return false;
  return state.selected === null || (state.saved?.path === state.selected && state.saved.state !== "loading");
}

export function FirstPaintSignal({ store, onFirstPaint }: { store: ProjectStore; onFirstPaint: () => void }) {
  const ready = useWorkspaceSlice(store, readyToPaint);
  const painted = useRef(false);
  useEffect(() => {
    if (!ready || painted.current) return;
    painted.current = true;
    return afterTwoFrames(onFirstPaint);
  }, [ready, onFirstPaint]);
  return null;
}
