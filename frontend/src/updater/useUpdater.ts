import { useCallback, useEffect, useRef, useState } from "react";
import { bridge, type UpdateInfo } from "../native/bridge";
import { cancel_update_download, show_current_window } from "../native/commands";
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
  const cancelRequested = useRef(false);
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
        setState({ kind: "error", message: result.error, canRetry: false });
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

  /** Stops the download; the screen then offers the update again. */
  const cancel = useCallback(() => {
    const now = stateRef.current;
    if (now.kind !== "installing" || now.finished || now.cancelling) return;
    cancelRequested.current = true;
    setState({ ...now, cancelling: true });
    cancel_update_download().catch((error: unknown) => {
      cancelRequested.current = false;
      setState((s) => (s.kind === "installing" ? { ...s, cancelling: false } : s));
      console.warn("could not stop the update's download:", error);
    });
  }, []);

  // Escape puts the window away, and during the download it is the Cancel button's key.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      if (stateRef.current.kind === "installing") cancel();
      else dismiss();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [cancel, dismiss]);

  const install = useCallback(async () => {
    const now = stateRef.current;
    const update = offer.current;
    if (!update || (now.kind !== "available" && !(now.kind === "error" && now.canRetry))) return;
    const { version, currentVersion, body } = update;
    cancelRequested.current = false;
    setState({ kind: "installing", version, downloaded: 0, total: null, finished: false, cancelling: false });
    try {
      await bridge().updater.downloadAndInstall((event) =>
        setState((s) => (s.kind === "installing" ? applyProgress(s, event) : s)),
      );
    } catch (error) {
      // A download the user stopped leaves the offer as it was, to install later or put off.
      if (cancelRequested.current) setState({ kind: "available", version, currentVersion, notes: body ?? "" });
      else setState({ kind: "error", message: errorText(error), canRetry: true });
      return;
    }
    try {
      await bridge().process.restart();
    } catch (error) {
      // The new build is in place; a window that kept its unsaved work stopped the restart.
      setState({ kind: "installed", version, message: errorText(error) });
    }
  }, []);

  return { state, dismiss, install, cancel };
}
