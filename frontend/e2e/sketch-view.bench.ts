// Benchmark, not a test: the sketch renderer in the real web view.
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/sketch-view.bench.ts     (after make program)
// Prints the layout and the drawing of a 1,000-element sketch, each against parsing the same text,
// through the shipped bundle's sketch chunk.
import { readdirSync } from "node:fs";
import { join } from "node:path";
import { afterAll, beforeAll, it } from "vitest";
import { sketchOf } from "../packages/fendra/bench/sketchOf";
import { type AppSession, inPageAsync, repoRoot, startApp, switchToLabel } from "./harness";

let app: AppSession;

beforeAll(async () => {
  app = await startApp();
  await switchToLabel(app.driver, "picker");
});

afterAll(async () => {
  await app?.close();
});

it("lays out and draws 1,000 elements, reported against parsing the same text", async () => {
  const chunk = readdirSync(join(repoRoot, "frontend/dist/assets")).find((f) => /^dom-.*\.js$/.test(f));
  if (!chunk) throw new Error("frontend/dist/assets has no sketch chunk (make program)");
  const figures = await inPageAsync<{ parse: number; layout: number; render: number }>(
    app.driver,
    `const [chunk, text] = arguments;
     const m = await import(new URL('assets/' + chunk, location.href).href);
     await m.initYoga();
     // The page's clock is coarse, so each figure is the mean over a second of repeated runs.
     const mean = (f) => { let n = 0; const s = performance.now(); let e; do { f(); n++; e = performance.now(); } while (e - s < 1000 || n < 5); return (e - s) / n; };
     const parse = mean(() => m.parseSketch(text, { raw: true }));
     const doc = m.parseSketch(text, { raw: true });
     const layout = mean(() => m.applyFlexLayout(doc));
     const bounds = m.contentBounds(doc.pages[0].elements);
     const canvas = document.createElement('canvas');
     const renderer = new m.SketchRenderer(canvas);
     const size = { width: Math.ceil(bounds.x + bounds.w + 16), height: Math.ceil(bounds.y + bounds.h + 16) };
     const render = mean(() => { renderer.render(doc, size); canvas.getContext('2d').getImageData(0, 0, 1, 1); });
     return { parse, layout, render };`,
    chunk,
    sketchOf(1000),
  );
  const line = (name: string, ms: number, target: string) =>
    `  ${name.padEnd(8)} ${ms.toFixed(2).padStart(8)} ms  ${(ms / figures.parse).toFixed(2).padStart(6)} × parse  (target ${target})`;
  console.log(
    ["sketch of 1,000 elements in the web view (mean over about a second each):", line("parse", figures.parse, "baseline"), line("layout", figures.layout, "≤ 15 ms"), line("render", figures.render, "≤ 60 ms")].join("\n"),
  );
});
