import { useCallback, useRef } from "react";
import { show_current_window } from "../native/commands";

/** Asks for this page's window to be shown, at most once per page load. */
export function useShowWindowOnce(): () => void {
  const shown = useRef(false);
  return useCallback(() => {
    if (shown.current) return;
    shown.current = true;
    show_current_window().catch(() => {});
  }, []);
}
