// Benchmark, not a test: sketches in pages in the real web view.
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/sketch-pages.bench.ts     (after make program)
// Prints the reading view's time to show a page of 30 sketch fences that import from two other
// pages (every sketch on its first screen drawn; the others draw as they come near), against the
// same page with the fences as plain code; and, for real key presses in the
// Markdown editor on a 1,500-line page, the time from each key press to the next animation frame
// (median and 95th percentile) against a plain text box of the same window.
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, it } from "vitest";
import { percentile, startRecording, typeIntoPlainTextBox, typeKeys } from "./keyFrames";
import { type AppSession, inPageAsync, invokeOk, makeProject, startApp, switchToLabel, waitFor } from "./harness";
import { git, writePage } from "./workspace-fixtures";

const FENCES = 30;
const KEYS = 120;

function library(name: string): string {
  return [`# ${name}`, "", "```fendra", `component ${name}Card`, '  element box 0 0 120 60 ""', '  element label 10 10 100 20 "${title}"', "end", "```", ""].join("\n");
}

function sketchPage(asCode: boolean): string {
  const lines = ["---", "title: Many sketches", "fendra:", "  import: [one.md, two.md]", "---", "", "# Many sketches", ""];
  for (let i = 0; i < FENCES; i++) {
    lines.push(`## Sketch ${i}`, "", asCode ? "```text" : "```fendra");
    lines.push(`element OneCard 10 10 auto auto "" title="First ${i}"`, `element TwoCard 150 10 auto auto "" title="Second ${i}"`);
    lines.push(`element button 10 90 120 36 "Action ${i}"`, "```", "");
  }
  return lines.join("\n");
}

function longPage(): string {
  const lines = ["# Reference", ""];
  for (let section = 1; lines.length < 1500; section++) {
    lines.push(`## Section ${section}`, "", `Text with **bold**, \`code\` and [a link](other.md#s${section}).`, "");
    lines.push("```fendra", `element button 10 10 120 36 "Save ${section}"`, "```", "");
  }
  return `${lines.slice(0, 1500).join("\n")}\n`;
}

let work: string;
let root: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-bench-sketch-pages-")));
  root = makeProject(work, "bench");
  git(root, "init", "-q", "-b", "main");
  writePage(root, "one.md", library("One"));
  writePage(root, "two.md", library("Two"));
  writePage(root, "01-sketches.md", sketchPage(false));
  writePage(root, "02-code.md", sketchPage(true));
  writePage(root, "03-long.md", longPage());
  app = await startApp({ args: [root] });
  const windows = await invokeOk<{ label: string; project_path: string | null }[]>(app.driver, "list_open_windows");
  await switchToLabel(app.driver, windows.find((w) => w.project_path === root)?.label ?? windows[0]!.label);
  await waitFor(() => inPageAsync<boolean>(app.driver, "return (window.__workspaceStore?.getSnapshot().docs.length ?? 0) >= 5;"), "the page list");
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true });
});

function median(values: number[]): number {
  return percentile(values, 50);
}


/** Shows a page in the reading view and answers the time until `done` holds in the page. */
async function timeToShow(path: string, done: string): Promise<number> {
  await inPageAsync(app.driver, "window.__workspaceStore.select('index.md');");
  await waitFor(() => inPageAsync<boolean>(app.driver, "return !document.querySelector('.doc-viewer pre, .doc-viewer fendra-view');"), "the other page");
  return inPageAsync<number>(
    app.driver,
    `const start = performance.now();
     window.__workspaceStore.select(arguments[0]);
     for (;;) {
       await new Promise((r) => requestAnimationFrame(r));
       if (${done}) return performance.now() - start;
       if (performance.now() - start > 60000) throw new Error("the page did not finish drawing");
     }`,
    path,
  );
}

it("draws 30 importing sketch fences against the same fences as code", { timeout: 300_000 }, async () => {
  const sketchesDone = `(() => { const frames = [...document.querySelectorAll('.doc-viewer .sketch-frame')];
    const shown = frames.filter((f) => f.getBoundingClientRect().top < innerHeight);
    return frames.length === ${FENCES} && shown.length > 0 && shown.every((f) => {
      const e = f.querySelector('fendra-view');
      return e && e.document && e.document.pages[0].elements.length === 3;
    }); })()`;
  const codeDone = `document.querySelectorAll('.doc-viewer pre code').length === ${FENCES}`;
  // One run first, so the chunks of the sketch elements are loaded for every measured run.
  await timeToShow("01-sketches.md", sketchesDone);
  const code: number[] = [];
  const sketches: number[] = [];
  for (let i = 0; i < 5; i++) {
    code.push(await timeToShow("02-code.md", codeDone));
    sketches.push(await timeToShow("01-sketches.md", sketchesDone));
  }
  console.log(
    [
      `Reading view, ${FENCES} fences importing from two pages, the first screen drawn (median of 5):`,
      `  fences as plain code (baseline)  ${median(code).toFixed(1)} ms`,
      `  fences drawn as sketches         ${median(sketches).toFixed(1)} ms   ratio ${(median(sketches) / median(code)).toFixed(1)}x`,
    ].join("\n"),
  );
});



it("types into the Markdown editor on a 1,500-line page against a text box", { timeout: 300_000 }, async () => {
  await invokeOk(app.driver, "open_project_window", { path: root });
  await waitFor(() => inPageAsync<boolean>(app.driver, "return document.hasFocus();"), "the window to have the focus");
  const baseline = await typeIntoPlainTextBox(app.driver, KEYS);

  await inPageAsync(
    app.driver,
    `const store = window.__workspaceStore; store.select('03-long.md'); store.setFlavour('markdown'); store.update({ editMode: true });`,
  );
  await waitFor(() => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.cm-content');"), "the Markdown editor");
  await inPageAsync(app.driver, "document.querySelector('.cm-content').focus();");
  await startRecording(app.driver);
  const editing = await typeKeys(app.driver, KEYS);

  const row = (name: string, frames: number[]) =>
    `${name.padEnd(32)} median ${percentile(frames, 50).toFixed(1).padStart(6)} ms   p95 ${percentile(frames, 95).toFixed(1).padStart(6)} ms`;
  console.log(
    [
      `Key press to next frame, ${KEYS} real key presses (frame budget 16.7 ms):`,
      row("  plain text box (baseline)", baseline),
      row("  Markdown editor, 1,500 lines", editing),
      `  ratio median ${(percentile(editing, 50) / percentile(baseline, 50)).toFixed(2)}x, p95 ${(percentile(editing, 95) / percentile(baseline, 95)).toFixed(2)}x`,
    ].join("\n"),
  );
});
