// The sketch import resolver as the reading view uses it; the workspace owns one per project.

export interface SketchImportResult {
  /** The imported pages' sketches, each as a sketch fence, joined by blank lines. */
  importsSource: string;
  warnings: string[];
}

export interface SketchImportResolver {
  resolveForDoc(request: { docRelPath: string; source: string }): Promise<SketchImportResult>;
}
