// Zoom limits of the diagram frames.
export const FRAME_MIN_SCALE = 0.2;
export const FRAME_MAX_SCALE = 8;
export const BPMN_MIN_ZOOM = 0.2;
export const BPMN_MAX_ZOOM = 4;
export const BUTTON_ZOOM_STEP = 1.2;
export const WHEEL_ZOOM_STEP = 1.1;

export function zoomWithin(min: number, max: number, scale: number, factor: number): number {
  return Math.min(max, Math.max(min, scale * factor));
}
