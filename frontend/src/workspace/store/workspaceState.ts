// The state of one project window, as the store hands it to the views: one flat snapshot made of
// the slices of the store's sections, each slice written by its own section only. Every field is
// replaced, never changed in place, so a view can compare snapshots and slices by identity.
import type { ProjectInfo } from "../../native/types";
import { initialCloseGuardSlice, type CloseGuardSlice } from "./closeGuardSection";
import { initialGitSlice, type GitSlice } from "./gitSection";
import { initialLayoutSlice, type LayoutSlice } from "./layoutSection";
import type { LayoutPrefs } from "./layoutPrefs";
import { initialPagesSlice, type PagesSlice } from "./pagesSection";
import { initialSavingSlice, type SavingSlice } from "./savingSection";
import { initialToastSlice, type ToastSlice } from "./toastSection";
import { initialTreeSlice, type TreeSlice } from "./treeSection";

export type { LeaveDestination, UnsavedPrompt } from "./closeGuardSection";
export type { SavedPage } from "./pagesSection";
export type { DiskConflictPrompt } from "./savingSection";

export interface ProjectSlice {
  project: ProjectInfo;
}

export type WorkspaceState = ProjectSlice & TreeSlice & PagesSlice & SavingSlice & CloseGuardSlice & GitSlice & LayoutSlice & ToastSlice;

export function initialState(project: ProjectInfo, prefs: LayoutPrefs): WorkspaceState {
  return {
    project,
    ...initialTreeSlice(),
    ...initialPagesSlice(),
    ...initialSavingSlice(),
    ...initialCloseGuardSlice(),
    ...initialGitSlice(),
    ...initialLayoutSlice(prefs),
    ...initialToastSlice(),
  };
}
