// Colours of an element's state, shared by all drawing.

export const SELECTION = "#4a90d9";
export const HOVER = "#7bb3e8";
export const ELEMENT_BACKGROUND = "rgba(255,255,255,0.92)";
export const DEFAULT_STROKE = "#444";

export interface ElementState {
  selected: boolean;
  hovered: boolean;
}

export function stateStroke(s: ElementState): string {
  return s.selected ? SELECTION : s.hovered ? HOVER : DEFAULT_STROKE;
}

export function stateFill(s: ElementState): string {
  return s.selected ? "#e8f4fd" : s.hovered ? "#f0f8ff" : ELEMENT_BACKGROUND;
}
