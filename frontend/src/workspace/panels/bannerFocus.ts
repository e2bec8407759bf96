// The banner's focal point, written as a CSS object position: "<x>% <y>%".

export const DEFAULT_BANNER_POSITION = "50% 50%";

export function focalPointAt(
  clientX: number,
  clientY: number,
  box: { left: number; top: number; width: number; height: number },
): string {
  const percent = (offset: number, size: number) =>
    size > 0 ? Math.round(Math.min(100, Math.max(0, (offset / size) * 100))) : 50;
  return `${percent(clientX - box.left, box.width)}% ${percent(clientY - box.top, box.height)}%`;
}

/** Where the marker dot sits: the position's horizontal part, and its vertical part or "50%". */
export function markerOf(position: string | null): { left: string; top: string } {
  const [x, y] = (position ?? DEFAULT_BANNER_POSITION).trim().split(/\s+/);
  return { left: x || "50%", top: y || "50%" };
}
