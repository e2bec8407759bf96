import type { SketchImportResolver } from "./viewer/sketchImports";

/** The sketch import resolver as the workspace keeps it: every change on disk empties its cache. */
export interface WorkspaceImportResolver extends SketchImportResolver {
  clearCache(): void;
}
