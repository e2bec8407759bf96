import { useEffect } from "react";
import type { ProjectStore } from "./store";

/**
 * Cmd/Ctrl with S, E, B and J anywhere in the window. The page sees a key before the menu's
 * accelerator does, and a key whose default is prevented never reaches the menu, so each press
 * runs its action once. E, B and J stand aside when an editor has already used the key (its
 * bold and inline code); S always saves, and a save already running ignores the repeat.
 */
export function useWorkspaceKeys(store: ProjectStore): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (!(event.metaKey || event.ctrlKey) || event.altKey) return;
      const state = store.getSnapshot();
      if (state.unsavedPrompt || state.diskConflict) return;
      const key = event.key.toLowerCase();
      if (key === "s") {
        event.preventDefault();
        void store.save();
        return;
      }
      const action = key === "e" ? store.toggleEdit : key === "b" ? store.toggleSidebar : key === "j" ? store.toggleRightPanel : null;
      if (!action || event.defaultPrevented) return;
      event.preventDefault();
      action.call(store);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [store]);
}
