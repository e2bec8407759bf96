// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { LAYOUT_KEYS, parseSidebarWidth, readLayoutPrefs, writeLayoutPref } from "./layoutPrefs";

beforeEach(() => localStorage.clear());

describe("layout preferences", () => {
  it.each([
    [null, 280],
    ["300", 300],
    ["900", 560],
    ["12", 160],
    ["abc", 280],
    ["", 280],
    ["Infinity", 280],
    ["300.7", 300],
  ])("a stored sidebar width of %j gives %i", (stored, width) => {
    expect(parseSidebarWidth(stored)).toBe(width);
  });

  it("reads the defaults from an empty storage", () => {
    expect(readLayoutPrefs()).toEqual({ flavour: "rich", sidebarWidth: 280, sidebarCollapsed: false, rightPanelCollapsed: false });
  });

  it("reads back what it wrote, under the four keys", () => {
    writeLayoutPref("flavour", "markdown");
    writeLayoutPref("sidebarWidth", 333);
    writeLayoutPref("sidebarCollapsed", true);
    writeLayoutPref("rightPanelCollapsed", true);
    expect(Object.values(LAYOUT_KEYS).map((key) => localStorage.getItem(key))).toEqual(["markdown", "333", "1", "1"]);
    expect(readLayoutPrefs()).toEqual({ flavour: "markdown", sidebarWidth: 333, sidebarCollapsed: true, rightPanelCollapsed: true });
  });

  it("takes any flavour but markdown as rich", () => {
    localStorage.setItem(LAYOUT_KEYS.flavour, "Markdown");
    expect(readLayoutPrefs().flavour).toBe("rich");
  });
});
