// The editing model of the visual sketch editor.
export {
  SketchEditor,
  type ComponentInfo,
  type PageRef,
  type ResizeEdge,
  type SelectMode,
  type SketchEditorOptions,
  type SketchPainter,
  type SketchRenderOptions,
} from "./SketchEditor";
export { ComponentMutationError } from "./componentErrors";
export { EditHistory, DEFAULT_HISTORY_LIMIT } from "./history";
export { setDefaultSketchLayout, getDefaultSketchLayout, type SketchLayout } from "./layoutEngine";
export type { SketchEditorEvents, SketchEditorEvent } from "./events";
export type { PlacedItem } from "./items";
