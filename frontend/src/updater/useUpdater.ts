import { useCallback, useEffect, useRef, useState } from "react";
import { bridge, type UpdateInfo } from "../native/bridge";
import { show_current_window } from "../native/commands";
import { errorText } from "../shared/errorText";
import { checkForUpdate, SKIP_VERSION_KEY } from "../shell/updates";
import { applyProgress, AUTO_CLOSE_MS, SHOW_WINDOW_MS, type UpdaterState } from "./updaterState";

function showWindow(): void {
  show_current_window().catch(() => {});
}

function closeWindow(): void {
  try {
    bridge().window.close().catch(() => {});
  } catch {
    // No bridge: nothing to close.
  }
}

/**
 * The updater window: checks once, offers the update, installs it and restarts. Only putting an
 * offered update off records its version as skipped; a failed download or install does not, so
 * a passing fault never hides that release for good.
 */
export function useUpdater() {
  const [state, setState] = useState<UpdaterState>({ kind: "checking" });
  const offer = useRef<UpdateInfo | null>(null);
  const stateRef = useRef(state);
  stateRef.current = state;

  useEffect(() => {
    let live = true;
    void checkForUpdate().then((result) => {
      if (!live) return;
      if (result.kind === "available") {
        offer.current = result.update;
        const { version, currentVersion, body } = result.update;
        setState({ kind: "available", version, currentVersion, notes: body ?? "" });
      } else if (result.kind === "none") {
        setState({ kind: "none" });
      } else {
        setState({ kind: "error", message: result.error });
      }
    });
    return () => {
      live = false;
    };
  }, []);

  const dismiss = useCallback(() => {
    const now = stateRef.current;
    if (now.kind === "available") {
      try {
        localStorage.setItem(SKIP_VERSION_KEY, now.version);
      } catch (error) {
        console.warn("could not remember the skipped version:", error);
      }
    }
    closeWindow();
  }, []);

  // Shown at the latest 600 ms after the page starts, and again on every change of kind.
  useEffect(() => {
    if (state.kind !== "checking") {
      showWindow();
      return;
    }
    const timer = setTimeout(showWindow, SHOW_WINDOW_MS);
    return () => clearTimeout(timer);
  }, [state.kind]);

  useEffect(() => {
    if (state.kind !== "none") return;
    const timer = setTimeout(dismiss, AUTO_CLOSE_MS);
    return () => clearTimeout(timer);
  }, [state.kind, dismiss]);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape" && stateRef.current.kind !== "installing") dismiss();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [dismiss]);

  const install = useCallback(async () => {
    const now = stateRef.current;
    if (now.kind !== "available" || !offer.current) return;
    const version = now.version;
    setState({ kind: "installing", version, downloaded: 0, total: null });
    try {
      await bridge().updater.downloadAndInstall((event) =>
        setState((s) => (s.kind === "installing" ? applyProgress(s, event) : s)),
      );
    } catch (error) {
      setState({ kind: "error", message: errorText(error) });
      return;
    }
    try {
      await bridge().process.restart();
    } catch (error) {
      // The new build is in place; a window that kept its unsaved work stopped the restart.
      setState({ kind: "installed", version, message: errorText(error) });
    }
  }, []);

  return { state, dismiss, install };
}
