// The sketch package's DOM side: the canvas renderer, its drawing routines and the custom
// elements. The parser, writer and linter stay in the package's DOM-free core.
import { setDefaultSketchLayout } from "../edit/layoutEngine";
import { applyFlexLayout } from "../layout/applyFlexLayout";
import { initYoga, isYogaReady } from "../layout/engine";

// The core comes along, so a host loads one module for everything about sketches.
export * from "../index";
export * from "../layout/index";
export { SketchCanvas, type ArcStyle, type GroupOptions, type RandomSource, type RoughStyle, type ShapeStyle, type SketchCanvasOptions, type TextStyle } from "./canvas/SketchCanvas";
export type { Canvas2D, CanvasTarget, PathFactory } from "./canvas/context";
export { getCanvasTheme, setCanvasTheme, onCanvasThemeChange, type CanvasTheme } from "./canvas/canvasTheme";
export { HAND_FONT, MONO_FONT, fontText, type FontSpec } from "./canvas/fonts";
export { SELECTION, HOVER, ELEMENT_BACKGROUND, DEFAULT_STROKE, stateFill, stateStroke, type ElementState } from "./canvas/colors";
export { fitText, type FitPolicy, type FitSettings } from "./text/fitText";
export { wrapLines } from "./text/wrap";
export { DRAW_ROUTINES, drawRoutineFor } from "./draw/registry";
export type { DrawArgs, DrawRoutine } from "./draw/shared";
export { SketchRenderer, type RenderOptions, type RenderResult, type RendererOptions } from "./render/SketchRenderer";
export { pickPage } from "./render/pagePick";
export { planCanvas, MAX_CANVAS_AREA, MAX_CANVAS_SIDE, type CanvasPlan } from "./view/canvasLimits";
export { FendraView, defineFendraView, type FendraRenderDetail } from "./view/FendraView";
export { importedComponentDefs } from "./view/importedComponents";
export { componentsForSketch, sharedComponentDefs } from "./view/sharedComponents";
export { FendraEdit, defineFendraEdit, getActiveEditor, setActiveEditor, onActiveEditorChange, ELEMENT_DRAG_TYPE } from "./edit/index";
export { FendraPalette, defineFendraPalette, FendraInspector, defineFendraInspector, FendraComponents, defineFendraComponents, HINT_DISMISSED_KEY } from "./panels/index";

// Editors made from here on lay their documents out with the engine once it is ready.
setDefaultSketchLayout({ isReady: isYogaReady, apply: (doc) => applyFlexLayout(doc) });

// The layout engine starts loading with the package, so the first sketch waits less. A failed
// load is retried by the first render, which reports it on its element.
initYoga().catch((error: unknown) => console.error("fendra: the layout engine did not load", error));
