// What the workspace tells the shell about the window: the page part of its title, and when it
// first has something to show. Neither draws anything.
import { useEffect } from "react";
import type { FirstPaintGate } from "./firstPaint";
import { currentEntry, pageTitle, type ProjectStore, useWorkspaceSlice, type WorkspaceState } from "./store";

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

function pageShown(state: WorkspaceState): boolean {
  return currentEntry(state) !== null;
}

/** Tells the gate when the workspace is ready; the page column tells it when the page drew. */
export function FirstPaintSignal({ store, gate }: { store: ProjectStore; gate: FirstPaintGate }) {
  const ready = useWorkspaceSlice(store, readyToPaint);
  const shown = useWorkspaceSlice(store, pageShown);
  useEffect(() => gate.setReady(ready, shown), [gate, ready, shown]);
  return null;
}
