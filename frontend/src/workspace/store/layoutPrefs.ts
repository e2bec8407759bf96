// The four layout preferences a project window keeps in the web view's storage. They are read
// once when a workspace is created; a write that fails (storage off or full) is dropped, and the
// value still applies until the page reloads.

export type EditorFlavour = "rich" | "markdown";

export interface LayoutPrefs {
  flavour: EditorFlavour;
  sidebarWidth: number;
  sidebarCollapsed: boolean;
  rightPanelCollapsed: boolean;
}

export const LAYOUT_KEYS = {
  flavour: "docs-app:edit-flavor",
  sidebarWidth: "docs-app:sidebar-width",
  sidebarCollapsed: "docs-app:sidebar-collapsed",
  rightPanelCollapsed: "docs-app:toc-collapsed",
} as const;

export const SIDEBAR_MIN = 160;
export const SIDEBAR_MAX = 560;
export const SIDEBAR_DEFAULT = 280;

export function clampSidebarWidth(width: number): number {
  return Math.min(SIDEBAR_MAX, Math.max(SIDEBAR_MIN, width));
}

export function parseSidebarWidth(text: string | null): number {
  const width = text === null || text.trim() === "" ? NaN : Math.trunc(Number(text));
  return Number.isFinite(width) ? clampSidebarWidth(width) : SIDEBAR_DEFAULT;
}

function read(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function readLayoutPrefs(): LayoutPrefs {
  return {
    flavour: read(LAYOUT_KEYS.flavour) === "markdown" ? "markdown" : "rich",
    sidebarWidth: parseSidebarWidth(read(LAYOUT_KEYS.sidebarWidth)),
    sidebarCollapsed: read(LAYOUT_KEYS.sidebarCollapsed) === "1",
    rightPanelCollapsed: read(LAYOUT_KEYS.rightPanelCollapsed) === "1",
  };
}

export function writeLayoutPref<K extends keyof LayoutPrefs>(key: K, value: LayoutPrefs[K]): void {
  const text = typeof value === "boolean" ? (value ? "1" : "0") : String(value);
  try {
    localStorage.setItem(LAYOUT_KEYS[key], text);
  } catch {
    // Storage is off or full: the preference lasts until the page reloads.
  }
}
