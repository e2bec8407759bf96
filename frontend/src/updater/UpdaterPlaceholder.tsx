import { useEffect } from "react";
import { bridge } from "../native/bridge";
import { show_current_window } from "../native/commands";
import { startWindowDrag } from "../shell/dragRegion";

/** Stands in for the updater screen, which is not built yet: it says so and lets the user close. */
export function UpdaterPlaceholder() {
  useEffect(() => {
    show_current_window().catch(() => {});
  }, []);
  const close = () => {
    try {
      bridge().window.close().catch(() => {});
    } catch {
      // No bridge: nothing to close.
    }
  };
  return (
    <div onMouseDown={startWindowDrag} className="flex h-full flex-col items-center justify-center gap-4 p-6 select-none">
      <p className="text-sm text-zinc-500 dark:text-zinc-400">Updates cannot be installed from this build yet.</p>
      <button
        type="button"
        onClick={close}
        className="rounded-md border border-zinc-300 px-3 py-1.5 text-sm hover:bg-zinc-100 dark:border-zinc-700 dark:hover:bg-zinc-800"
      >
        Close
      </button>
    </div>
  );
}
