import { useSyncExternalStore } from "react";
import { getThemeSnapshot, subscribeTheme, type ThemeSnapshot } from "./themeStore";

/** The stored mode and the resolved theme; in "system" mode the latter follows the system. */
export function useThemeMode(): ThemeSnapshot {
  return useSyncExternalStore(subscribeTheme, getThemeSnapshot);
}
