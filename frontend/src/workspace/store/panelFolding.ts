// Which side panels a window of a given width has room for. The page keeps at least about 480 px:
// when the right panel would leave it less, the right panel folds away, and in a window below
// 760 px the tree folds too. A folded panel can still be opened, over the page. Folding never
// changes the user's own choice (the stored collapse flags): a wider window brings the panels
// back as the user left them.

export const PAGE_MIN_WIDTH = 480;
export const TREE_FOLD_BELOW = 760;
/** The tree's resize handle beside it. */
export const SEPARATOR_WIDTH = 4;

/** Hidden, in the row beside the page, or over the page (a folded panel the user opened). */
export type Placement = "hidden" | "docked" | "over";

export interface FoldInput {
  windowWidth: number;
  sidebarWidth: number;
  sidebarCollapsed: boolean;
  /** The folded tree was opened over the page. */
  sidebarOver: boolean;
  /** The right panel's width when shown; 0 when it has nothing to show for this page. */
  rightWidth: number;
  rightPanelCollapsed: boolean;
  rightPanelOver: boolean;
}

export function treeFolds(input: Pick<FoldInput, "windowWidth">): boolean {
  return input.windowWidth < TREE_FOLD_BELOW;
}

/** The right panel folds when, beside the tree as it stands, it would leave the page too little. */
export function rightFolds(input: FoldInput): boolean {
  const treeDocked = !treeFolds(input) && !input.sidebarCollapsed;
  const tree = treeDocked ? input.sidebarWidth + SEPARATOR_WIDTH : 0;
  return input.windowWidth - tree - input.rightWidth < PAGE_MIN_WIDTH;
}

export function treePlacement(input: FoldInput): Placement {
  if (treeFolds(input)) return input.sidebarOver ? "over" : "hidden";
  return input.sidebarCollapsed ? "hidden" : "docked";
}

export function rightPlacement(input: FoldInput): Placement {
  if (input.rightWidth === 0) return "hidden";
  if (rightFolds(input)) return input.rightPanelOver ? "over" : "hidden";
  return input.rightPanelCollapsed ? "hidden" : "docked";
}
