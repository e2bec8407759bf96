// Benchmark, not a test: one drag step of the visual editor (move, layout, repaint) on a
// 200-element sketch, and a whole drag of 60 steps against 60 bare renders of the same sketch,
// measured in the real web view in one run.
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/sketch-drag.bench.ts     (after make program)
import { afterAll, beforeAll, it } from "vitest";
import { type AppSession, inPageAsync, startApp, switchToLabel } from "./harness";
import { openSketchLab, sketchLabBundle } from "./sketchLab";

let app: AppSession;

beforeAll(async () => {
  await sketchLabBundle();
  app = await startApp();
  await switchToLabel(app.driver, "picker");
});

afterAll(async () => {
  await app?.close();
});

/** 200 elements: 150 free boxes and buttons, and 10 rows of 5 buttons. */
function sketchOf(): string {
  const lines: string[] = [];
  for (let i = 0; i < 150; i++) {
    const type = i % 3 === 0 ? "button" : i % 3 === 1 ? "box" : "input";
    lines.push(`element ${type}#e${i} ${(i % 15) * 78} ${Math.floor(i / 15) * 60} 70 40 "Item ${i}"`);
  }
  for (let r = 0; r < 10; r++) {
    lines.push(`row#row${r} ${(r % 2) * 600} ${620 + Math.floor(r / 2) * 50} auto auto gap=6`);
    for (let j = 0; j < 5; j++) lines.push(`  element button#r${r}b${j} 0 0 100 36 "R${r} ${j}"`);
    lines.push("end");
  }
  return lines.join("\n");
}

it("drag steps on a 200-element sketch against bare renders", async () => {
  await openSketchLab(app.driver, `<fendra-edit id="ed" style="display:block;width:1200px;height:900px"></fendra-edit>`.replace("<fendra-edit", `<fendra-edit code="${sketchOf().replace(/"/g, "&quot;")}"`));
  const result = await inPageAsync<{ steps: number[]; drag: number; bare: number; layout: number; elements: number }>(
    app.driver,
    `const ed = document.getElementById("ed");
     const editor = ed.editor;
     const lab = window.__sketchLab;
     // The bare renders draw on the editor's own canvas, so both sides pay the same compositing.
     const renderer = new lab.SketchRenderer(ed.canvas);
     const draw = () => renderer.render(editor.doc, { width: ed.canvas.width, height: ed.canvas.height, page: editor.currentPageId, selectedIds: editor.selection });
     for (let i = 0; i < 5; i++) { draw(); ed.paint(); }
     const t0 = performance.now();
     for (let i = 0; i < 60; i++) draw();
     const bare = performance.now() - t0;
     const t2 = performance.now();
     for (let i = 0; i < 60; i++) lab.applyFlexLayout(editor.doc);
     const layout = performance.now() - t2;
     editor.select(["e7", "e8"]);
     editor.beginTransaction();
     const steps = [];
     const t1 = performance.now();
     for (let i = 0; i < 60; i++) {
       const s = performance.now();
       editor.move(["e7", "e8"], 2, 1, { commit: false });
       ed.paint();
       steps.push(performance.now() - s);
     }
     const drag = performance.now() - t1;
     editor.commitTransaction();
     const count = [...editor.doc.pages[0].elements].length;
     return { steps, drag, bare, layout, elements: count };`,
  );
  const sorted = [...result.steps].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const p95 = sorted[Math.floor(sorted.length * 0.95)];
  console.log(
    [
      `sketch drag, ${result.elements} top-level items (200 elements), 60 steps in the web view:`,
      `  step (move, layout where needed, repaint): median ${median.toFixed(2)} ms, p95 ${p95.toFixed(2)} ms, max ${sorted[sorted.length - 1].toFixed(2)} ms (target ≤ 16 ms)`,
      `  whole drag ${result.drag.toFixed(1)} ms vs 60 bare renders ${result.bare.toFixed(1)} ms: ratio ${(result.drag / result.bare).toFixed(2)}`,
      `  (of which 60 layout passes alone: ${result.layout.toFixed(1)} ms)`,
    ].join("\n"),
  );
});
