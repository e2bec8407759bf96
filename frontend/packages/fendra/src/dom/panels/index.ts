// The tool panels of the visual editor.
export { FendraPalette, defineFendraPalette } from "./FendraPalette";
export { FendraInspector, defineFendraInspector } from "./FendraInspector";
export { FendraComponents, defineFendraComponents } from "./FendraComponents";
export { HINT_DISMISSED_KEY } from "./paletteHint";
