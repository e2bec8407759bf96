// Sketch layout: the flexbox pass and the boxes it gives. Needs no DOM, only the engine's
// WebAssembly build.
export { initYoga, isYogaReady } from "./engine";
export { applyFlexLayout, layoutItems, LAYOUT_NOT_READY, PASS_NOT_READY, type LayoutOptions } from "./applyFlexLayout";
export { flattenItems, placeItems, contentBounds, boundsOf, findItemById, type PlacedElement, type PositionedItem } from "./flatten";
export { sizeValue, type BoxedItem } from "./boxes";
export { containerInsets, type Insets } from "./insets";
