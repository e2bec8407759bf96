import { useSyncExternalStore } from "react";
import type { ProjectStore } from "./projectStore";
import type { WorkspaceState } from "./workspaceState";

/** The store's current snapshot; the view renders again whenever the store changes. */
export function useWorkspace(store: ProjectStore): WorkspaceState {
  return useSyncExternalStore(store.subscribe, store.getSnapshot);
}
