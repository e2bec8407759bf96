// What the reading view needs of the workspace's sketch import resolver (one per project root).
export type { SketchImportResolver, SketchImportResult } from "../sketch";
