// Sketch components a page imports from other pages of its project, resolved once per project.
export { createSketchImportResolver } from "./importResolver";
export type { SketchImportResolver, SketchImportResult } from "./importResolver";
