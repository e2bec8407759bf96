// The theme mode of this page: stored under "docs-app:theme", resolved against the system's
// colour-scheme preference, applied as the class "dark" on the root element. Each page keeps its
// own mode; a change in another window reaches this page only when it reloads.

export type ThemeMode = "system" | "light" | "dark";
export type ResolvedTheme = "light" | "dark";

export const THEME_KEY = "docs-app:theme";
const DARK_QUERY = "(prefers-color-scheme: dark)";

export interface ThemeSnapshot {
  mode: ThemeMode;
  resolved: ResolvedTheme;
}

export function parseThemeMode(value: string | null | undefined): ThemeMode {
  return value === "light" || value === "dark" || value === "system" ? value : "system";
}

export function resolveTheme(mode: ThemeMode, systemDark: boolean): ResolvedTheme {
  if (mode === "system") return systemDark ? "dark" : "light";
  return mode;
}

export function readThemeMode(): ThemeMode {
  try {
    return parseThemeMode(localStorage.getItem(THEME_KEY));
  } catch {
    return "system";
  }
}

function systemQuery(): MediaQueryList | undefined {
  return typeof window.matchMedia === "function" ? window.matchMedia(DARK_QUERY) : undefined;
}

function systemPrefersDark(): boolean {
  return systemQuery()?.matches ?? false;
}

export function applyTheme(resolved: ResolvedTheme): void {
  const root = document.documentElement;
  root.classList.toggle("dark", resolved === "dark");
  root.style.colorScheme = resolved;
}

let mode: ThemeMode | undefined;
let snapshot: ThemeSnapshot | undefined;
const subscribers = new Set<() => void>();
let watchingSystem = false;

function refresh(): ThemeSnapshot {
  mode ??= readThemeMode();
  snapshot = { mode, resolved: resolveTheme(mode, systemPrefersDark()) };
  return snapshot;
}

function notify(): void {
  for (const subscriber of [...subscribers]) subscriber();
}

function watchSystem(): void {
  if (watchingSystem) return;
  watchingSystem = true;
  systemQuery()?.addEventListener("change", () => {
    if (readThemeMode() !== "system") return;
    applyTheme(refresh().resolved);
    notify();
  });
}

export function getThemeSnapshot(): ThemeSnapshot {
  watchSystem();
  if (snapshot) return snapshot;
  // The page's head applies the stored theme before first paint; applying it again here keeps
  // the page right wherever that rule did not run.
  applyTheme(refresh().resolved);
  return snapshot!;
}

export function subscribeTheme(subscriber: () => void): () => void {
  watchSystem();
  subscribers.add(subscriber);
  return () => void subscribers.delete(subscriber);
}

export function setThemeMode(next: ThemeMode): void {
  watchSystem();
  try {
    localStorage.setItem(THEME_KEY, next);
  } catch {
    // The mode still applies to this page until it reloads.
  }
  mode = next;
  applyTheme(refresh().resolved);
  notify();
}

/** Forgets the page's mode and system listener, as a reload would (tests only). */
export function resetThemeStoreForTests(): void {
  mode = undefined;
  snapshot = undefined;
  watchingSystem = false;
}
