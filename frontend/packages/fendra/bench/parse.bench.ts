// Parse, serialize and lint times. Run: cd frontend && npx vitest bench --run packages/fendra/bench
// Targets on the development machine: parse < 10 ms, serialize < 5 ms, lint < 20 ms.
import { bench, describe } from "vitest";
import { lintSketch, parseSketch, serializeSketch } from "../src/index";

function sketchOf(elements: number): string {
  const lines: string[] = [];
  for (let i = 0; i < elements; i++) {
    const x = (i % 40) * 30;
    const y = Math.floor(i / 40) * 40;
    if (i % 10 === 0) lines.push(`row ${x} ${y} auto auto gap=8`);
    lines.push(`${i % 10 === 0 ? "" : "  "}element button ${x} ${y} 120 36 "Item ${i}" kind=primary tone="soft blue"`);
    if (i % 10 === 9) lines.push("end");
  }
  return lines.join("\n");
}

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
