// The panels' colour themes, applied as custom properties on the panel root. The accent is the
// background of white button text in both themes, so it is dark enough for 4.5:1 against white.

export type PanelTheme = "light" | "dark";

const THEMES: Record<PanelTheme, Record<string, string>> = {
  light: {
    bg: "#ffffff",
    fg: "#222222",
    muted: "#71717a",
    border: "#e4e4e7",
    accent: "#3573b8",
    "accent-fg": "#ffffff",
    "hover-bg": "#f4f4f5",
    "secondary-bg": "#fafafa",
    "input-bg": "#ffffff",
    "input-border": "#d4d4d8",
    "warning-bg": "#fef3c7",
    "warning-fg": "#854d0e",
    "warning-border": "#fde68a",
  },
  dark: {
    bg: "#09090b",
    fg: "#f4f4f5",
    muted: "#a1a1aa",
    border: "#27272a",
    accent: "#3573b8",
    "accent-fg": "#ffffff",
    "hover-bg": "#18181b",
    "secondary-bg": "#18181b",
    "input-bg": "#18181b",
    "input-border": "#3f3f46",
    "warning-bg": "#3f2d0a",
    "warning-fg": "#fde68a",
    "warning-border": "#854d0e",
  },
};

/** "auto" follows the system's colour scheme; anything else but "dark" is light. */
export function resolveTheme(theme: string | null): PanelTheme {
  if (theme === "dark") return "dark";
  if (theme === "auto") return window.matchMedia?.("(prefers-color-scheme: dark)").matches ? "dark" : "light";
  return "light";
}

export function applyTheme(root: HTMLElement, theme: string | null): void {
  const resolved = resolveTheme(theme);
  for (const [name, value] of Object.entries(THEMES[resolved])) root.style.setProperty(`--fendra-panel-${name}`, value);
  root.dataset.fendraPanelTheme = resolved;
}

export const v = (name: string): string => `var(--fendra-panel-${name})`;
