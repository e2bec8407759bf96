// The state of one project window, as the store hands it to the views. Every field is replaced,
// never changed in place, so a view can compare snapshots by identity.
import type { CommitInfo, DocEntry, GitStatusEntry, ProjectInfo, SyncStatus } from "../../native/types";
import type { ToastRecord } from "../../ui/toastRecord";
import type { Drafts } from "./drafts";
import type { GitMergeFields } from "./gitSync";
import type { EditorFlavour, LayoutPrefs } from "./layoutPrefs";

/** The selected page's text as last read from disk or saved. */
export interface SavedPage {
  path: string;
  /** "loading" until its text has arrived; "failed" holds the failure text, never editable. */
  state: "loading" | "ready" | "failed";
  text: string;
  /** Counts the reads, so a view can tell a fresh read (and restore the scroll offset). */
  readId: number;
}

export type LeaveDestination = "leave the project" | "quit";

export interface UnsavedPrompt {
  message: string;
  destination: LeaveDestination;
}

/** A save found the file changed since its draft began. */
export interface DiskConflictPrompt {
  path: string;
  message: string;
}

export interface WorkspaceState {
  project: ProjectInfo;
  docs: DocEntry[];
  /** True until the first page list has arrived. */
  loading: boolean;
  selected: string | null;
  saved: SavedPage | null;
  drafts: Drafts;
  statusMap: ReadonlyMap<string, string>;
  changedFiles: GitStatusEntry[];
  lastCommit: CommitInfo | null;
  sync: SyncStatus | null;
  editMode: boolean;
  flavour: EditorFlavour;
  sidebarWidth: number;
  sidebarCollapsed: boolean;
  rightPanelCollapsed: boolean;
  toast: ToastRecord | null;
  unsavedPrompt: UnsavedPrompt | null;
  diskConflict: DiskConflictPrompt | null;
  /** "<upstream>:<behind>" of the last sync state the pull dialog opened for. */
  pullKey: string | null;
  /** The merge in progress and the pull dialog, as the git operations change them. */
  merge: GitMergeFields;
  /** The number of conflict blocks the rich editor last reported for the page it shows. */
  openConflictBlocks: number | null;
  /** The element id of the active visual sketch editor, or null. */
  sketchEditor: string | null;
  /** The user closed the sketch rail; cleared when an editor becomes active. */
  railDismissed: boolean;
}

export function initialState(project: ProjectInfo, prefs: LayoutPrefs): WorkspaceState {
  return {
    project,
    docs: [],
    loading: true,
    selected: null,
    saved: null,
    drafts: new Map(),
    statusMap: new Map(),
    changedFiles: [],
    lastCommit: null,
    sync: null,
    editMode: false,
    flavour: prefs.flavour,
    sidebarWidth: prefs.sidebarWidth,
    sidebarCollapsed: prefs.sidebarCollapsed,
    rightPanelCollapsed: prefs.rightPanelCollapsed,
    toast: null,
    unsavedPrompt: null,
    diskConflict: null,
    pullKey: null,
    merge: { conflictingFiles: [], resolved: [], conflictListOpen: false, pullDialogOpen: false },
    openConflictBlocks: null,
    sketchEditor: null,
    railDismissed: false,
  };
}
