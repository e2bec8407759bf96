import { useEffect } from "react";
import { bridge } from "../native/bridge";
import type { ResolvedTheme } from "../theme/themeStore";

const WINDOW_COLOUR: Record<ResolvedTheme, string> = { dark: "#09090b", light: "#fafafa" };

function ignoreFailure(step: () => Promise<unknown>): void {
  try {
    step().catch(() => {});
  } catch {
    // Housekeeping; the page works without it.
  }
}

export function useWindowTitle(title: string): void {
  useEffect(() => ignoreFailure(() => bridge().window.setTitle(title)), [title]);
}

/** Keeps the native window behind the page in the page's colours, so resizing never flashes. */
export function useNativeColours(theme: ResolvedTheme): void {
  useEffect(() => {
    ignoreFailure(() => bridge().window.setBackgroundColor(WINDOW_COLOUR[theme]));
    ignoreFailure(() => bridge().window.setTheme(theme));
  }, [theme]);
}
