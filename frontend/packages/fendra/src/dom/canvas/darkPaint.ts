// A sketch colour as it is drawn on a dark page: the lightness turned over in HSL (1 − L), hue,
// saturation and alpha kept. Any CSS colour is taken; one the parser below does not read is
// first written out by the canvas ("red" → "#ff0000"), and one that still does not read is drawn
// as written.

type Rgba = [number, number, number, number];

const HEX = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/i;
const FUNCTIONAL = /^rgba?\(\s*([\d.]+)[\s,]+([\d.]+)[\s,]+([\d.]+)(?:[\s,/]+([\d.]+%?))?\s*\)$/i;

function parse(colour: string): Rgba | undefined {
  const hex = HEX.exec(colour);
  if (hex) {
    let digits = hex[1];
    if (digits.length <= 4) digits = [...digits].map((d) => d + d).join("");
    const byte = (i: number) => parseInt(digits.slice(i * 2, i * 2 + 2), 16);
    return [byte(0), byte(1), byte(2), digits.length === 8 ? byte(3) / 255 : 1];
  }
  const fn = FUNCTIONAL.exec(colour);
  if (!fn) return undefined;
  const alpha = fn[4] === undefined ? 1 : fn[4].endsWith("%") ? parseFloat(fn[4]) / 100 : parseFloat(fn[4]);
  return [Number(fn[1]), Number(fn[2]), Number(fn[3]), alpha];
}

// With L = (max + min) / 2 and the chroma max − min, 1 − L keeps the chroma, and so the
// saturation and the hue: every channel moves by the same 1 − max − min, and stays within 0 to 1.
function turnOver([r, g, b, a]: Rgba): Rgba {
  const [rn, gn, bn] = [r / 255, g / 255, b / 255];
  const shift = 1 - Math.max(rn, gn, bn) - Math.min(rn, gn, bn);
  const channel = (c: number) => Math.round(Math.min(1, Math.max(0, c + shift)) * 255);
  return [channel(rn), channel(gn), channel(bn), a];
}

function write([r, g, b, a]: Rgba): string {
  if (a >= 1) return "#" + [r, g, b].map((c) => c.toString(16).padStart(2, "0")).join("");
  return `rgba(${r},${g},${b},${Math.round(a * 1000) / 1000})`;
}

const cache = new Map<string, string>();
const CACHE_LIMIT = 512;

/** The dark-page colour of `colour`; `normalise` writes a colour out the way a canvas does. */
export function darkPaint(colour: string, normalise?: (colour: string) => string): string {
  const known = cache.get(colour);
  if (known !== undefined) return known;
  let value = parse(colour.trim());
  if (!value && normalise) value = parse(normalise(colour));
  const drawn = value ? write(turnOver(value)) : colour;
  if (cache.size >= CACHE_LIMIT) cache.clear();
  cache.set(colour, drawn);
  return drawn;
}
