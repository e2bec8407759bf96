// How the window is laid out: edit mode and the editor flavour, the sidebar and the right panel,
// and the sketch rail that takes the right panel while a visual sketch editor is active. The
// flavour, the sidebar's width and the two collapse flags outlive the window (`layoutPrefs`).
import { getActiveSketchEditor, subscribeActiveSketchEditor } from "../../sketch/activeSketchEditor";
import { clampSidebarWidth, SIDEBAR_DEFAULT, writeLayoutPref, type EditorFlavour, type LayoutPrefs } from "./layoutPrefs";
import type { SectionCell } from "./stateCell";

export interface LayoutSlice {
  editMode: boolean;
  flavour: EditorFlavour;
  sidebarWidth: number;
  sidebarCollapsed: boolean;
  rightPanelCollapsed: boolean;
  /** The element id of the active visual sketch editor, or null. */
  sketchEditor: string | null;
  /** The user closed the sketch rail; cleared when an editor becomes active. */
  railDismissed: boolean;
}

export function initialLayoutSlice(prefs: LayoutPrefs): LayoutSlice {
  return {
    editMode: false,
    flavour: prefs.flavour,
    sidebarWidth: prefs.sidebarWidth,
    sidebarCollapsed: prefs.sidebarCollapsed,
    rightPanelCollapsed: prefs.rightPanelCollapsed,
    sketchEditor: null,
    railDismissed: false,
  };
}

export class LayoutSection {
  constructor(private readonly cell: SectionCell<LayoutSlice>) {}

  /** Follows the active sketch editor until the returned function is called. */
  start(): () => void {
    const follow = () => {
      const id = getActiveSketchEditor();
      this.cell.write((s) => ({ sketchEditor: id, railDismissed: id !== null && id !== s.sketchEditor ? false : s.railDismissed }));
    };
    follow();
    return subscribeActiveSketchEditor(follow);
  }

  toggleEdit(): void {
    this.cell.write((s) => ({ editMode: !s.editMode }));
  }

  setEditMode(editMode: boolean): void {
    this.cell.write({ editMode });
  }

  setFlavour(flavour: EditorFlavour): void {
    writeLayoutPref("flavour", flavour);
    this.cell.write({ flavour });
  }

  toggleSidebar(): void {
    const sidebarCollapsed = !this.cell.get().sidebarCollapsed;
    writeLayoutPref("sidebarCollapsed", sidebarCollapsed);
    this.cell.write({ sidebarCollapsed });
  }

  toggleRightPanel(): void {
    const rightPanelCollapsed = !this.cell.get().rightPanelCollapsed;
    writeLayoutPref("rightPanelCollapsed", rightPanelCollapsed);
    this.cell.write({ rightPanelCollapsed });
  }

  setSidebarWidth(width: number): void {
    const sidebarWidth = clampSidebarWidth(Math.round(width));
    writeLayoutPref("sidebarWidth", sidebarWidth);
    this.cell.write({ sidebarWidth });
  }

  resetSidebarWidth(): void {
    this.setSidebarWidth(SIDEBAR_DEFAULT);
  }

  /** The sketch rail's back button: the right panel shows the page properties again. */
  dismissRail(): void {
    this.cell.write({ railDismissed: true });
  }
}
