// The project window's state and its steps: the store, what views derive from it, and the
// subscription by which a view reads only the slice it draws.
export { ProjectStore } from "./projectStore";
export type { NewPageTarget } from "./projectStore";
export {
  currentEntry,
  displayedText,
  hasDraft,
  isEditable,
  pagerNeighbours,
  pageTitle,
  rightPanelPlacement,
  rightPanelWidth,
  savedHeadings,
  savedTextOfSelected,
  showsSketchRail,
  sidebarPlacement,
} from "./derived";
export { draftsRemovedBy } from "./drafts";
export { anyDialogOpen, heldStashShown } from "./gitSection";
export type { GitMergeFields, GitSyncHost } from "./gitSync";
export { sameMembers, shallowEqual, useWorkspaceSlice } from "./useWorkspaceSlice";
export type { DiskConflictPrompt, UnsavedPrompt, WorkspaceState } from "./workspaceState";
