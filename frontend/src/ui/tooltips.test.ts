import { describe, expect, it } from "vitest";
import { tipPosition } from "./tooltips";

const view = { width: 800, height: 600 };
const tip = { width: 100, height: 20 };
const box = (left: number, top: number, width = 40, height = 20) => ({ left, top, right: left + width, bottom: top + height });

describe("where a tooltip goes", () => {
  it.each([
    ["below its element, centred", box(200, 100), "below", { left: 170, top: 126 }],
    ["above an element at the bottom edge", box(200, 570), "below", { left: 170, top: 544 }],
    ["inside the window at its right edge", box(770, 100, 30), "below", { left: 696, top: 126 }],
    ["inside the window at its left edge", box(0, 100, 20), "below", { left: 4, top: 126 }],
    ["beside a row, level with it, leaving the next row free", box(10, 100, 260, 28), "right", { left: 276, top: 104 }],
    ["below a row with no room beside it", box(600, 100, 190, 28), "right", { left: 645, top: 134 }],
  ] as const)("%s", (_what, at, side, expected) => {
    expect(tipPosition(at, tip, view, side)).toEqual(expected);
  });
});
