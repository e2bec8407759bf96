// The whole X screen as the user sees it, native menu bar and dialogs included (a WebDriver
// screenshot holds only the page). Read from `xwd -root` and decoded here, so no image tool is
// needed.
import { execFileSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { artifactsDir } from "./harness";
import { makePng } from "./png";

export type Rgb = [number, number, number];

export interface ScreenShot {
  width: number;
  height: number;
  /** The colour at (x, y) as red, green and blue bytes. */
  at(x: number, y: number): Rgb;
}

const ZPIXMAP = 2;

/** Decodes a 24- or 32-bit true-colour ZPixmap dump, as Xvfb's root window gives it. */
export function decodeXwd(data: Buffer): ScreenShot {
  const field = (index: number) => data.readUInt32BE(index * 4);
  const headerSize = field(0);
  const [format, width, height, byteOrder, bitsPerPixel, bytesPerLine] = [field(2), field(4), field(5), field(7), field(11), field(12)];
  const [redMask, greenMask, blueMask, colours] = [field(14), field(15), field(16), field(19)];
  if (format !== ZPIXMAP || (bitsPerPixel !== 32 && bitsPerPixel !== 24)) {
    throw new Error(`xwd: a ZPixmap of 24 or 32 bits was expected, not format ${format} at ${bitsPerPixel} bits`);
  }
  const pixels = headerSize + colours * 12;
  const bytes = bitsPerPixel / 8;
  const shift = (mask: number) => Math.log2(mask & -mask);
  const channel = (pixel: number, mask: number) => ((pixel & mask) >>> shift(mask)) & 0xff;
  return {
    width,
    height,
    at(x, y) {
      const offset = pixels + y * bytesPerLine + x * bytes;
      let pixel = 0;
      for (let i = 0; i < bytes; i++) {
        const byte = data[offset + (byteOrder === 0 ? i : bytes - 1 - i)];
        pixel |= byte << (8 * i);
      }
      return [channel(pixel, redMask), channel(pixel, greenMask), channel(pixel, blueMask)];
    },
  };
}

function shoot(args: string[], name: string): ScreenShot {
  const shot = decodeXwd(execFileSync("xwd", [...args, "-silent"], { env: process.env, maxBuffer: 64 * 1024 * 1024 }));
  mkdirSync(artifactsDir, { recursive: true });
  writeFileSync(join(artifactsDir, `${name}.png`), makePng(shot.width, shot.height, (x, y) => shot.at(x, y)));
  return shot;
}

/** The screen of the display the tests run on, also kept as `<name>.png` among the artifacts. */
export function screenShot(name: string): ScreenShot {
  return shoot(["-root"], name);
}

/**
 * One window of the screen by its X id. An open menu needs this: drawn with an alpha channel, it
 * is left out of a picture of the whole screen.
 */
export function windowShot(id: string, name: string): ScreenShot {
  return shoot(["-id", id], name);
}

/** The colour most of a region has, and the one of its pixels that stands out from it most. */
export function regionColours(shot: ScreenShot, x0: number, y0: number, x1: number, y1: number): { background: Rgb; text: Rgb } {
  const counts = new Map<string, number>();
  for (let y = y0; y < y1; y++) {
    for (let x = x0; x < x1; x++) {
      const key = shot.at(x, y).join(",");
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const background = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(",").map(Number) as Rgb;
  let text = background;
  for (const key of counts.keys()) {
    const colour = key.split(",").map(Number) as Rgb;
    if (contrast(colour, background) > contrast(text, background)) text = colour;
  }
  return { background, text };
}

/** The relative luminance of an sRGB colour, as the contrast formula takes it. */
function luminance([r, g, b]: Rgb): number {
  const linear = (c: number) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/** The contrast ratio of two colours, from 1 (the same) to 21 (black on white). */
export function contrast(a: Rgb, b: Rgb): number {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}
