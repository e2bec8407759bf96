// The theme every sketch canvas of the page is drawn in. A sketch is written in light colours;
// on a dark page each colour is drawn with its lightness turned over (its hue and saturation
// kept), so a white panel becomes a near-black one and dark ink a light one. The host sets the
// theme; every view and editor draws again when it changes.

export type CanvasTheme = "light" | "dark";

let current: CanvasTheme = "light";
const listeners = new Set<() => void>();

export function getCanvasTheme(): CanvasTheme {
  return current;
}

export function setCanvasTheme(theme: CanvasTheme): void {
  if (theme === current) return;
  current = theme;
  for (const listener of [...listeners]) listener();
}

/** Calls `listener` after every change of the theme; answers the function that stops it. */
export function onCanvasThemeChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => void listeners.delete(listener);
}
