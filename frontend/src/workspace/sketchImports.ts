// What the workspace needs of the sketch import resolver (one per project root): pages hand it
// their text to learn the sketch imports, and every change on disk empties its page cache.
export interface SketchImportResolver {
  /** The imports text for the sketches of the page at `relPath` whose whole text is `text`. */
  resolveForDoc(relPath: string, text: string): Promise<string>;
  clearCache(): void;
}
