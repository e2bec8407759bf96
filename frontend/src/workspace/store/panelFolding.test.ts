// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { rightPanelPlacement, sidebarPlacement } from "./derived";
import { LAYOUT_KEYS } from "./layoutPrefs";
import { rightPlacement, treePlacement, type FoldInput } from "./panelFolding";
import { open, settle, store, setUpStoreHarness } from "../../test/storeHarness";

const wide: FoldInput = {
  windowWidth: 1280,
  sidebarWidth: 280,
  sidebarCollapsed: false,
  sidebarOver: false,
  rightWidth: 240,
  rightPanelCollapsed: false,
  rightPanelOver: false,
};

describe("which panels a window has room for", () => {
  it.each([
    // window, tree width, [tree, right]: the page keeps 480 px, the tree goes below 760 px
    ["1280 wide with both panels", { windowWidth: 1280 }, ["docked", "docked"]],
    ["1004 wide: exactly 480 left for the page", { windowWidth: 1004 }, ["docked", "docked"]],
    ["1003 wide: the right panel folds", { windowWidth: 1003 }, ["docked", "hidden"]],
    ["800 wide", { windowWidth: 800 }, ["docked", "hidden"]],
    ["1284 wide with a 560 px tree", { windowWidth: 1284, sidebarWidth: 560 }, ["docked", "docked"]],
    ["1283 wide with a 560 px tree", { windowWidth: 1283, sidebarWidth: 560 }, ["docked", "hidden"]],
    ["1200 wide with a 560 px tree", { windowWidth: 1200, sidebarWidth: 560 }, ["docked", "hidden"]],
    ["800 wide with the tree put away: room for the right panel", { windowWidth: 800, sidebarCollapsed: true }, ["hidden", "docked"]],
    ["759 wide: the tree folds, the right panel has room again", { windowWidth: 759 }, ["hidden", "docked"]],
    ["719 wide: nothing beside the page", { windowWidth: 719 }, ["hidden", "hidden"]],
    ["719 wide, both opened over the page", { windowWidth: 719, sidebarOver: true, rightPanelOver: true }, ["over", "over"]],
    ["800 wide, the folded right panel opened", { windowWidth: 800, rightPanelOver: true }, ["docked", "over"]],
    ["an opening left over from a fold has no effect when docked", { windowWidth: 1280, sidebarOver: true, rightPanelOver: true }, ["docked", "docked"]],
    ["the user's choice holds while there is room", { windowWidth: 1280, sidebarCollapsed: true, rightPanelCollapsed: true }, ["hidden", "hidden"]],
    ["a panel with nothing to show stays hidden", { windowWidth: 600, rightWidth: 0, rightPanelOver: true }, ["hidden", "hidden"]],
    ["the sketch rail is wider", { windowWidth: 1043, rightWidth: 280 }, ["docked", "hidden"]],
  ] as const)("%s", (_what, change, expected) => {
    const input = { ...wide, ...change };
    expect([treePlacement(input), rightPlacement(input)]).toEqual(expected);
  });
});

describe("toggling a panel in a narrow window", () => {
  setUpStoreHarness();
  beforeEach(() => localStorage.clear());
  const files = { "index.md": "# Home\n\n## Part one\n\nText.\n" };
  const placements = () => [sidebarPlacement(store.getSnapshot()), rightPanelPlacement(store.getSnapshot())];
  const stored = () => [localStorage.getItem(LAYOUT_KEYS.sidebarCollapsed), localStorage.getItem(LAYOUT_KEYS.rightPanelCollapsed)];

  it("opens a folded panel over the page without changing the user's choice, which a wider window brings back", async () => {
    await open(files);
    await settle();
    store.setWindowWidth(700);
    expect(placements()).toEqual(["hidden", "hidden"]);

    store.toggleSidebar();
    store.toggleRightPanel();
    expect(placements()).toEqual(["over", "over"]);
    expect(stored()).toEqual([null, null]);
    store.toggleRightPanel();
    expect(placements()).toEqual(["over", "hidden"]);

    // Picking a page in the tree over the page puts the tree away.
    store.closeOverlays();
    expect(placements()).toEqual(["hidden", "hidden"]);

    store.setWindowWidth(1280);
    expect(placements()).toEqual(["docked", "docked"]);
    // With room, the toggles are the user's choice again, and they are stored.
    store.toggleRightPanel();
    expect(placements()).toEqual(["docked", "hidden"]);
    expect(stored()).toEqual([null, "1"]);
    store.setWindowWidth(700);
    store.setWindowWidth(1280);
    expect(placements()).toEqual(["docked", "hidden"]);
  });

  it("a panel opened over the page does not stay open once its fold ends and comes again", async () => {
    await open(files);
    await settle();
    store.setWindowWidth(800);
    store.toggleRightPanel();
    expect(placements()).toEqual(["docked", "over"]);
    store.setWindowWidth(1280);
    store.setWindowWidth(800);
    expect(placements()).toEqual(["docked", "hidden"]);
  });
});
