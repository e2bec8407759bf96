// The right-hand panels: the page's headings, and (each loaded when first shown) its properties
// and the sketch editor's rail.
export { OnThisPage } from "./OnThisPage";
export const loadPropertiesPanel = () => import("./PropertiesPanel");
export const loadSketchRail = () => import("./SketchRail");
