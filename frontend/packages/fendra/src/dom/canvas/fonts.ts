// Sketch text is hand-written unless a type asks for code.

export const HAND_FONT = "'Patrick Hand','Comic Sans MS',cursive";
export const MONO_FONT = "ui-monospace, monospace";

export interface FontSpec {
  size?: number;
  bold?: boolean;
  italic?: boolean;
  mono?: boolean;
}

export const DEFAULT_FONT_SIZE = 13;

/** A size from a sketch: at least 1, so a hostile value never makes the context drop the font. */
export function fontSize(size: number | undefined): number {
  return typeof size === "number" && Number.isFinite(size) ? Math.max(1, size) : DEFAULT_FONT_SIZE;
}

export function fontText(spec: FontSpec): string {
  return `${spec.bold ? "bold " : ""}${spec.italic ? "italic " : ""}${fontSize(spec.size)}px ${spec.mono ? MONO_FONT : HAND_FONT}`;
}
