// Room that container element types keep for their own chrome (title bars, headers, bezels)
// before their children start.

export interface Insets {
  top: number;
  right: number;
  bottom: number;
  left: number;
}

const NONE: Insets = { top: 0, right: 0, bottom: 0, left: 0 };

const BY_TYPE: Readonly<Record<string, Insets>> = {
  card: { ...NONE, top: 36 },
  modal: { ...NONE, top: 40 },
  "window-frame": { ...NONE, top: 32 },
  "browser-frame": { ...NONE, top: 70 },
  "phone-frame": { top: 12, right: 12, bottom: 12, left: 12 },
};

export function containerInsets(type: string): Insets {
  return Object.prototype.hasOwnProperty.call(BY_TYPE, type) ? BY_TYPE[type] : NONE;
}
