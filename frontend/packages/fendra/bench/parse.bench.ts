// Parse, serialize and lint times. Run: cd frontend && npx vitest bench --run packages/fendra/bench
// Targets on the development machine: parse < 10 ms, serialize < 5 ms, lint < 20 ms.
import { bench, describe } from "vitest";
import { lintSketch, parseSketch, serializeSketch } from "../src/index";
import { sketchOf } from "./sketchOf";

const thousand = sketchOf(1000);
const doc = parseSketch(thousand);
// A sketch with a typo every 50 lines; every line of the worst case carries a fix.
const lintText = Array.from({ length: 2000 }, (_, i) =>
  i % 50 === 0 ? `element buton ${i} 0.5 10 10 fill=red` : `  element box ${i} 0 10 10 "Line ${i}" tone=blue`,
).join("\n");
const worstCase = lintText.replace(/tone=blue/g, "align=center");

describe("fendra", () => {
  bench("parse 1,000 elements", () => {
    parseSketch(thousand);
  });
  bench("serialize 1,000 elements", () => {
    serializeSketch(doc);
  });
  bench("lint 2,000 lines", () => {
    lintSketch(lintText);
  });
  bench("lint 2,000 lines, every one fixable", () => {
    lintSketch(worstCase);
  });
});
