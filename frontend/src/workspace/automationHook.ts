import type { ProjectStore } from "./store";

declare global {
  interface Window {
    __bridgeAutomation?: unknown;
    __workspaceStore?: ProjectStore;
  }
}

/**
 * Driven runs (the program started with --automation) reach the window's store, so end-to-end
 * checks can make and inspect drafts where no editor is part of the build. Ordinary runs never
 * expose it.
 */
export function exposeForAutomation(store: ProjectStore): () => void {
  if (typeof window === "undefined" || !("__bridgeAutomation" in window)) return () => {};
  window.__workspaceStore = store;
  return () => {
    if (window.__workspaceStore === store) delete window.__workspaceStore;
  };
}
