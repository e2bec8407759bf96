// What the reading view needs of the workspace's sketch import resolver (one per project root).

export interface SketchImportResolver {
  /** The imports text (sketch fences joined by blank lines) for the page at `relPath`. */
  resolveForDoc(relPath: string, text: string): Promise<string>;
}
