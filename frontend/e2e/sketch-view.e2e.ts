// Sketches in the real web view: every element type drawn through <fendra-view>, a sketch
// loaded from a file, and a broken sketch beside a good one.
import { execFileSync } from "node:child_process";
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { catalogueEntry, ELEMENT_TYPES } from "../packages/fendra/src/index";
import { type AppSession, artifactsDir, inPageAsync, invokeOk, makeProject, screenshot, startApp, switchToLabel, waitFor } from "./harness";

interface Cell {
  type: string;
  x: number;
  y: number;
  w: number;
  h: number;
}

const ROW_WIDTH = 2000;

/** Every type at its catalogue size and label, in a grid, each with its name above it. */
function allTypesSketch(): { text: string; cells: Cell[] } {
  const cells: Cell[] = [];
  const lines: string[] = [];
  let x = 20;
  let top = 30;
  let tallest = 0;
  for (const type of ELEMENT_TYPES) {
    const { w, h, label } = catalogueEntry(type);
    if (x + w > ROW_WIDTH) {
      x = 20;
      top += tallest + 60;
      tallest = 0;
    }
    cells.push({ type, x, y: top, w, h });
    lines.push(`text ${x} ${top - 24} "${type}" w=200 h=18`);
    lines.push(`element ${type} ${x} ${top} ${w} ${h} "${label}"`);
    tallest = Math.max(tallest, h);
    // Room for the parts some types draw outside their box (shadows, tails, grab bars).
    x += Math.max(w, 120) + 40;
  }
  return { text: lines.join("\n"), cells };
}

/** Known colours well inside a fill of some types (offsets from the element's top left). */
const COLOUR_PROBES: { type: string; dx: number | "mid"; dy: number | "mid"; rgb: [number, number, number] }[] = [
  { type: "primary-button", dx: 8, dy: 8, rgb: [0x3b, 0x82, 0xc4] },
  { type: "navbar", dx: "mid", dy: 6, rgb: [0x2d, 0x2d, 0x3a] },
  { type: "video", dx: 12, dy: 12, rgb: [0x1a, 0x1a, 0x2e] },
  { type: "code-block", dx: 300, dy: 130, rgb: [0x1e, 0x1e, 0x2e] },
  { type: "terminal", dx: 380, dy: 220, rgb: [0x0f, 0x17, 0x2a] },
  { type: "badge", dx: 6, dy: 6, rgb: [0xe9, 0x45, 0x60] },
  { type: "phone-frame", dx: 3, dy: "mid", rgb: [0x1f, 0x29, 0x37] },
  { type: "phone-frame", dx: "mid", dy: "mid", rgb: [0xff, 0xff, 0xff] },
  { type: "status-dot", dx: "mid", dy: "mid", rgb: [0x22, 0xc5, 0x5e] },
  { type: "toast", dx: 300, dy: 10, rgb: [0x1f, 0x29, 0x37] },
];

let app: AppSession;
let work: string;
let project: string;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-sketch-")));
  project = makeProject(work, "sketches");
  // A window loads the sketch elements when a page first shows a sketch: the project (a git
  // clone, as every project is) opens on a page that has one.
  execFileSync("git", ["init", "-q", project]);
  writeFileSync(join(project, ".project/docs/index.md"), '# Sketches\n\n```fendra\nelement badge 10 10 40 20 "1"\n```\n');
  writeFileSync(join(project, ".project/docs/_assets/login.fendra"), 'element primary-button 20 20 200 60 "Loaded from a file"\n');
  app = await startApp();
  await switchToLabel(app.driver, "picker");
  const info = await invokeOk<{ label: string }>(app.driver, "open_project_window", { path: project });
  await switchToLabel(app.driver, info.label);
  await waitFor(() => app.driver.executeScript<boolean>("return !!customElements.get('fendra-view')"), "the sketch elements to load", 30_000);
  // A plain stage over the window, so the screenshot shows only the sketches.
  await app.driver.executeScript(`
    const stage = document.createElement('div');
    stage.id = 'stage';
    stage.style.cssText = 'position:fixed;inset:0;overflow:auto;background:#fff;z-index:99999;padding:8px';
    document.body.append(stage);`);
});

afterAll(async () => {
  await app?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

/** Adds a view to the stage and waits for its first render (or its problem line). */
async function addView(id: string, attrs: Record<string, string>, expectRender = true): Promise<void> {
  const ok = await inPageAsync<boolean>(
    app.driver,
    `const [id, attrs, expectRender] = arguments;
     const view = document.createElement('fendra-view');
     view.id = id;
     const rendered = new Promise((resolve) => view.addEventListener('fendra-render', () => resolve(true), { once: true }));
     for (const [k, v] of Object.entries(attrs)) view.setAttribute(k, v);
     document.getElementById('stage').append(view);
     if (!expectRender) return true;
     return Promise.race([rendered, new Promise((r) => setTimeout(() => r(false), 20000))]);`,
    id,
    attrs,
    expectRender,
  );
  expect(ok).toBe(true);
}

describe("fendra-view in the web view", () => {
  it("draws every one of the element types, each leaving marks in its box, known fills in their colours", async () => {
    const { text, cells } = allTypesSketch();
    // Its column is as wide as the sketch, so it is drawn at its own size (a narrower one would
    // draw it smaller) and each type is where the cells say.
    await addView("all", { code: text, fit: "content", padding: "20", style: `width: ${ROW_WIDTH + 600}px` });
    const result = await inPageAsync<{ marks: Record<string, number>; colours: [number, number, number][]; png: string }>(
      app.driver,
      `const [cells, probes] = arguments;
       const canvas = document.getElementById('all').shadowRoot.querySelector('canvas');
       const ctx = canvas.getContext('2d');
       const ratio = canvas.width / parseFloat(canvas.style.width);
       const near = (d, i, rgb, tol) => Math.abs(d[i] - rgb[0]) <= tol && Math.abs(d[i + 1] - rgb[1]) <= tol && Math.abs(d[i + 2] - rgb[2]) <= tol;
       const marks = {};
       for (const c of cells) {
         const x = Math.floor((c.x - 2) * ratio), y = Math.floor((c.y - 2) * ratio);
         const w = Math.ceil((c.w + 4) * ratio), h = Math.ceil((c.h + 4) * ratio);
         const d = ctx.getImageData(x, y, Math.max(1, w), Math.max(1, h)).data;
         let n = 0;
         for (let i = 0; i < d.length; i += 4) if (!near(d, i, [0xfa, 0xfa, 0xf8], 3) && !near(d, i, [0xe8, 0xe8, 0xe4], 3)) n++;
         marks[c.type] = n;
       }
       const colours = probes.map((p) => {
         const c = cells.find((cell) => cell.type === p.type);
         const px = c.x + (p.dx === 'mid' ? c.w / 2 : p.dx), py = c.y + (p.dy === 'mid' ? c.h / 2 : p.dy);
         const d = ctx.getImageData(Math.round(px * ratio), Math.round(py * ratio), 1, 1).data;
         return [d[0], d[1], d[2]];
       });
       return { marks, colours, png: canvas.toDataURL('image/png') };`,
      cells,
      COLOUR_PROBES,
    );
    writeFileSync(join(artifactsDir, "sketch-all-types.png"), Buffer.from(result.png.split(",")[1], "base64"));
    const blank = ELEMENT_TYPES.filter((t) => !(result.marks[t] > 20));
    expect(blank).toEqual([]);
    result.colours.forEach((rgb, i) => {
      const want = COLOUR_PROBES[i].rgb;
      expect({ type: COLOUR_PROBES[i].type, close: rgb.every((v, k) => Math.abs(v - want[k]) <= 12), rgb }).toMatchObject({ close: true });
    });
    await screenshot(app.driver, "sketch-all-types-window");
  });

  it("loads a sketch from its src address", async () => {
    const src = `asset://localhost/${encodeURIComponent(join(project, ".project/docs/_assets/login.fendra"))}`;
    await addView("fromFile", { src, width: "300", height: "120" });
    const rgb = await inPageAsync<number[]>(
      app.driver,
      `const canvas = document.getElementById('fromFile').shadowRoot.querySelector('canvas');
       return Array.from(canvas.getContext('2d').getImageData(30, 30, 1, 1).data.slice(0, 3));`,
    );
    expect(rgb.map((v, i) => Math.abs(v - [0x3b, 0x82, 0xc4][i]) <= 12)).toEqual([true, true, true]);
  });

  it("shows a broken sketch's reason beside a good sketch that draws normally", async () => {
    await inPageAsync(app.driver, "document.getElementById('stage').replaceChildren();");
    await addView("broken", { code: 'element nosuch 10 10 100 40 "x"', width: "300", height: "100" }, false);
    await addView("good", { code: 'element navbar 0 0 300 44 "Good"', width: "300", height: "100" });
    const state = await waitFor(
      () =>
        inPageAsync<{ problem: string; brokenCanvasHidden: boolean; goodProblem: string; goodPixel: number[] } | null>(
          app.driver,
          `const root = document.getElementById('broken').shadowRoot;
           const broken = root.querySelector('.problem').textContent;
           if (!broken) return null;
           const good = document.getElementById('good').shadowRoot;
           return { problem: broken, brokenCanvasHidden: root.querySelector('canvas').hidden, goodProblem: good.querySelector('.problem').textContent,
                    goodPixel: Array.from(good.querySelector('canvas').getContext('2d').getImageData(150, 6, 1, 1).data.slice(0, 3)) };`,
        ),
      "the broken sketch to report",
    );
    expect(state.problem).toBe('Line 1: Unknown element type "nosuch"');
    expect(state.brokenCanvasHidden).toBe(true);
    expect(state.goodProblem).toBe("");
    expect(state.goodPixel.map((v, i) => Math.abs(v - [0x2d, 0x2d, 0x3a][i]) <= 12)).toEqual([true, true, true]);
    await screenshot(app.driver, "sketch-broken-beside-good");
  });
});
