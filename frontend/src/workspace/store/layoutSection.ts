// How the window is laid out: edit mode and the editor flavour, the sidebar and the right panel,
// and the sketch rail that takes the right panel while a visual sketch editor is active. The
// flavour, the sidebar's width and the two collapse flags outlive the window (`layoutPrefs`). A
// window too narrow for a panel folds it away without touching those flags (`panelFolding`).
import { getActiveSketchEditor, subscribeActiveSketchEditor } from "../../sketch/activeSketchEditor";
import { foldInput } from "./derived";
import { clampSidebarWidth, SIDEBAR_DEFAULT, writeLayoutPref, type EditorFlavour, type LayoutPrefs } from "./layoutPrefs";
import { rightFolds, treeFolds } from "./panelFolding";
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
  /** The window's width in CSS pixels, which decides which panels fold away. */
  windowWidth: number;
  /** A folded panel the user opened over the page; closed again when its fold ends. */
  sidebarOver: boolean;
  rightPanelOver: boolean;
}

export function initialLayoutSlice(prefs: LayoutPrefs, windowWidth = typeof window === "undefined" ? 1280 : window.innerWidth): LayoutSlice {
  return {
    editMode: false,
    flavour: prefs.flavour,
    sidebarWidth: prefs.sidebarWidth,
    sidebarCollapsed: prefs.sidebarCollapsed,
    rightPanelCollapsed: prefs.rightPanelCollapsed,
    sketchEditor: null,
    railDismissed: false,
    windowWidth,
    sidebarOver: false,
    rightPanelOver: false,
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

  /** In a window too narrow for the tree, opens it over the page or closes it; else the user's choice. */
  toggleSidebar(): void {
    const state = this.cell.get();
    if (treeFolds(state)) {
      this.cell.write({ sidebarOver: !state.sidebarOver });
      return;
    }
    const sidebarCollapsed = !state.sidebarCollapsed;
    writeLayoutPref("sidebarCollapsed", sidebarCollapsed);
    this.cell.write({ sidebarCollapsed });
  }

  toggleRightPanel(): void {
    const state = this.cell.get();
    if (rightFolds(foldInput(state))) {
      this.cell.write({ rightPanelOver: !state.rightPanelOver });
      return;
    }
    const rightPanelCollapsed = !state.rightPanelCollapsed;
    writeLayoutPref("rightPanelCollapsed", rightPanelCollapsed);
    this.cell.write({ rightPanelCollapsed, rightPanelOver: false });
  }

  /** The window was resized. A panel whose fold ends leaves the page; one that folds starts hidden. */
  setWindowWidth(windowWidth: number): void {
    this.cell.write((state) => {
      const next = { ...state, windowWidth };
      const treeChanged = treeFolds(state) !== treeFolds(next);
      const rightChanged = rightFolds(foldInput(state)) !== rightFolds(foldInput(next));
      return {
        windowWidth,
        sidebarOver: treeChanged ? false : state.sidebarOver,
        rightPanelOver: rightChanged ? false : state.rightPanelOver,
      };
    });
  }

  /** A page was picked in the tree opened over the page: the tree makes room for it again. */
  closeOverlays(): void {
    this.cell.write({ sidebarOver: false, rightPanelOver: false });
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
