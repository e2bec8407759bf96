// The layout pass the editing model runs after every change. The flexbox engine lives outside this
// DOM-free core, so whoever loads it hands it in; until then items keep their written boxes.
import type { SketchDoc } from "../model/types";

export interface SketchLayout {
  /** False while the engine is still loading: the pass is then skipped. */
  isReady(): boolean;
  /** Writes the `computed` boxes of every page in place. */
  apply(doc: SketchDoc): void;
}

let defaultLayout: SketchLayout | undefined;

/** The layout every editor made without its own uses. */
export function setDefaultSketchLayout(layout: SketchLayout | undefined): void {
  defaultLayout = layout;
}

export function getDefaultSketchLayout(): SketchLayout | undefined {
  return defaultLayout;
}
