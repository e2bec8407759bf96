// Which events of a sketch block the rich editor must leave alone. While a block is edited
// visually its edit element owns every key and press inside it: were the rich editor to see them,
// a press would select the block (scrolling it into view and taking the focus from the sketch)
// and Delete, typing or an arrow key would act on the page instead of the sketch.
import type { NodeView } from "@tiptap/pm/view";

/** Marks the node view's wrapper while its sketch is being edited. */
export const SKETCH_EDITING_ATTRIBUTE = "data-sketch-editing";

export function isOwnedBySketch(event: Event): boolean {
  const target = event.target;
  return target instanceof Element && target.closest(`[${SKETCH_EDITING_ATTRIBUTE}]`) !== null;
}

/** The node view, with the events of a sketch being edited kept from the rich editor. */
export function leavingSketchEventsAlone<V extends NodeView>(view: V): V {
  const usual = view.stopEvent?.bind(view);
  view.stopEvent = (event: Event) => isOwnedBySketch(event) || (usual ? usual(event) : false);
  return view;
}
