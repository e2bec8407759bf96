// Values the views derive from the workspace state; none of them is stored.
import type { DocEntry } from "../../native/types";
import type { Heading } from "../pageText";
import { rightPlacement, treePlacement, type FoldInput, type Placement } from "./panelFolding";
import type { WorkspaceState } from "./workspaceState";

let entryOf: { docs: DocEntry[]; selected: string | null; entry: DocEntry | null } | undefined;

/** The list entry of the selected page. Every view asks on every change, so the last is kept. */
export function currentEntry(state: WorkspaceState): DocEntry | null {
  if (entryOf?.docs !== state.docs || entryOf.selected !== state.selected) {
    entryOf = { docs: state.docs, selected: state.selected, entry: state.docs.find((entry) => entry.rel_path === state.selected) ?? null };
  }
  return entryOf.entry;
}

export function hasDraft(state: WorkspaceState): boolean {
  return state.selected !== null && state.drafts.has(state.selected);
}

/** The selected page's text as its text has arrived: null while it loads (or for another path). */
export function savedTextOfSelected(state: WorkspaceState): string | null {
  const saved = state.saved;
  if (!saved || saved.path !== state.selected || saved.state === "loading") return null;
  return saved.text;
}

/** The draft when there is one, else the saved text; null until the page's text has arrived. */
export function displayedText(state: WorkspaceState): string | null {
  const saved = savedTextOfSelected(state);
  if (saved === null) return null;
  const draft = state.selected === null ? undefined : state.drafts.get(state.selected);
  return draft ? draft.text : saved;
}

/** Whether the selected page can be edited: its text has arrived and was read without failure. */
export function isEditable(state: WorkspaceState): boolean {
  return state.saved !== null && state.saved.path === state.selected && state.saved.state === "ready";
}

export function pagerNeighbours(state: WorkspaceState): { previous: DocEntry | null; next: DocEntry | null } {
  const pagesInOrder = state.docs.filter((entry) => !entry.is_dir);
  const index = pagesInOrder.findIndex((entry) => entry.rel_path === state.selected);
  if (index < 0) return { previous: null, next: null };
  return { previous: pagesInOrder[index - 1] ?? null, next: pagesInOrder[index + 1] ?? null };
}

const NO_HEADINGS: Heading[] = [];

/** The headings of the saved text (not of a draft), as the right panel lists them. */
export function savedHeadings(state: WorkspaceState): Heading[] {
  const saved = state.saved;
  if (!saved || saved.path !== state.selected || saved.state !== "ready") return NO_HEADINGS;
  return saved.headings ?? NO_HEADINGS;
}

/** The window title's page part: the list title, "• " in front while the page has a draft. */
export function pageTitle(state: WorkspaceState): string | null {
  const entry = currentEntry(state);
  if (!entry) return null;
  return state.drafts.has(entry.rel_path) ? `• ${entry.title}` : entry.title;
}

/** The right panel's width when it shows, whether beside the page or over it; 0 while hidden. */
export function rightPanelWidth(state: WorkspaceState): number {
  return rightPanelPlacement(state) === "hidden" ? 0 : rightPanelContentWidth(state);
}

/** What the right panel would take for this page, were it shown; 0 when it has nothing to show. */
export function rightPanelContentWidth(state: WorkspaceState): number {
  if (!currentEntry(state)) return 0;
  if (!state.editMode && savedHeadings(state).length === 0) return 0;
  return showsSketchRail(state) ? 280 : 240;
}

export function foldInput(state: WorkspaceState): FoldInput {
  return {
    windowWidth: state.windowWidth,
    sidebarWidth: state.sidebarWidth,
    sidebarCollapsed: state.sidebarCollapsed,
    sidebarOver: state.sidebarOver,
    rightWidth: rightPanelContentWidth(state),
    rightPanelCollapsed: state.rightPanelCollapsed,
    rightPanelOver: state.rightPanelOver,
  };
}

export function sidebarPlacement(state: WorkspaceState): Placement {
  return treePlacement(foldInput(state));
}

export function rightPanelPlacement(state: WorkspaceState): Placement {
  return rightPlacement(foldInput(state));
}

/** In edit mode the right panel holds the sketch rail while a sketch editor is active. */
export function showsSketchRail(state: WorkspaceState): boolean {
  return state.editMode && state.sketchEditor !== null && !state.railDismissed;
}
