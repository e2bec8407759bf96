// React wrappers for the sketch elements.
export {
  FendraEditor,
  SketchComponents,
  SketchEdit,
  SketchInspector,
  SketchPalette,
  SketchView,
  type FendraEditorProps,
  type PanelProps,
  type SketchEditProps,
  type SketchViewProps,
} from "./elements";
