import { lazy } from "react";

// The workspace is most of the app's code; the start screen never needs it, so it lives in its own
// chunk and a picker window does not parse and keep it.
let chunk: Promise<typeof import("../workspace/ProjectWorkspace")> | null = null;

/** Starts loading the workspace once; a project window calls this before its first render. */
export function preloadWorkspace(): Promise<typeof import("../workspace/ProjectWorkspace")> {
  chunk ??= import("../workspace/ProjectWorkspace");
  return chunk;
}

export const LazyProjectWorkspace = lazy(() => preloadWorkspace().then((module) => ({ default: module.ProjectWorkspace })));
