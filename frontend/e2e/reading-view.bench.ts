// Benchmark, not a test: long pages in the reading view of the real web view.
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/reading-view.bench.ts     (after make program)
// For the highlighter's own changelog (about 153 KB, from node_modules) and a generated 2 MB page,
// prints the time from selecting the page to its first screen and to the whole page on screen,
// and how long the main thread held other work meanwhile: the longest wait of a real key event
// (keyWaits.ts) and the longest gap between two turns of a timer; against the time the same
// window takes to show the final HTML of the page in one assignment (with the task that takes).
// Beside them, the floor no way of taking the slices in can go under: the time to the page's
// title (its text read) plus the renderer alone turning that text into every slice, in a worker
// of the window's own.
import { copyFileSync, mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, it } from "vitest";
import { type AppSession, inPageAsync, invokeOk, makeProject, startApp, switchToLabel, waitFor } from "./harness";
import { withKeyPresses } from "./keyWaits";
import { median } from "./webviewProbe";
import { git, writePage } from "./workspace-fixtures";

const RUNS = 3;

/** About 2 MB of an ordinary long page: sections of prose, lists, code and tables. */
function generatedPage(): string {
  const parts: string[] = ["---", "title: Generated", "---", ""];
  let size = 0;
  for (let n = 1; size < 2_000_000; n++) {
    const section = [
      `## Section ${n}`,
      "",
      `Ordinary prose of section ${n}, with **bold**, \`code\`, a [link](other.md#s${n}) and more words, as people write a long reference page that goes on for a while.`,
      "A second line of the same paragraph, long enough to wrap in the reading view now and then.",
      "",
      "- a list item",
      "- another with *emphasis*",
      "",
      "```ts",
      `const value${n} = compute(${n}); // a comment`,
      "```",
      "",
      "| key | value |",
      "|---|---|",
      `| ${n} | ${n * 2} |`,
      "",
    ].join("\n");
    parts.push(section);
    size += section.length;
  }
  return parts.join("\n");
}

let work: string;
let root: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-bench-reading-")));
  root = makeProject(work, "bench");
  git(root, "init", "-q", "-b", "main");
  copyFileSync(fileURLToPath(new URL("../node_modules/highlight.js/CHANGES.md", import.meta.url)), join(root, ".project/docs/01-changelog.md"));
  writePage(root, "02-generated.md", generatedPage());
  app = await startApp({ args: [root] });
  await app.driver.manage().setTimeouts({ script: 300_000 });
  const windows = await invokeOk<{ label: string; project_path: string | null }[]>(app.driver, "list_open_windows");
  await switchToLabel(app.driver, windows.find((w) => w.project_path === root)?.label ?? windows[0]!.label);
  await waitFor(() => inPageAsync<boolean>(app.driver, "return (window.__workspaceStore?.getSnapshot().docs.length ?? 0) >= 3;"), "the page list");
  // The renderer's script has a name the build gives it: the window's own call for its worker
  // tells it (the engine lists no resource timing for the app's own scheme).
  await inPageAsync(
    app.driver,
    `const Original = window.Worker;
     window.__benchWorkerScripts = [];
     window.Worker = class extends Original {
       constructor(script, options) { super(script, options); window.__benchWorkerScripts.push(String(script)); }
     };`,
  );
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true });
});

interface Run {
  /** Page times of selecting the page and of its last slice on screen. */
  startedAt: number;
  endedAt: number;
  titleShown: number;
  firstScreen: number;
  fullyShown: number;
  longestTask: number;
}

// Watches the main thread while `body` runs: the Long Tasks API where the engine has it, and in
// any case the longest gap between two turns of a heartbeat of timer tasks. In this engine a
// timer that falls due can wait behind several other tasks, so the gap can span tasks back to
// back; the key events measure what input waits. Not a message port: in this engine a port's
// message travels through another process, and its delay under load would count as the page's
// own.
const WATCH = `
  const watch = { longest: 0, api: typeof PerformanceObserver !== "undefined" && (PerformanceObserver.supportedEntryTypes || []).includes("longtask") };
  let observer = null;
  if (watch.api) {
    observer = new PerformanceObserver((list) => { for (const e of list.getEntries()) watch.longest = Math.max(watch.longest, e.duration); });
    observer.observe({ type: "longtask" });
  }
  let last = performance.now(), beating = true, gap = 0;
  const beat = () => { const now = performance.now(); gap = Math.max(gap, now - last); last = now; if (beating) setTimeout(beat, 1); };
  setTimeout(beat, 1);
  const stopWatching = () => { beating = false; observer?.disconnect(); return watch.api ? watch.longest : gap; };
`;

async function showIndex(): Promise<void> {
  await inPageAsync(app.driver, "window.__workspaceStore.select('index.md');");
  await waitFor(
    () => inPageAsync<boolean>(app.driver, "return document.querySelector('.doc-viewer h1')?.textContent === 'Welcome' && document.querySelector('.prose-doc')?.dataset.renderState === 'done';"),
    "the first page",
    60_000,
  );
}

/** Selects the page, the index being shown. */
async function readingRun(path: string): Promise<Run> {
  const title = await inPageAsync<string>(app.driver, "return window.__workspaceStore.getSnapshot().docs.find((d) => d.rel_path === arguments[0]).title;", path);
  return inPageAsync<Run>(
    app.driver,
    `${WATCH}
     const shows = () => document.querySelector('.doc-viewer h1')?.textContent === arguments[1];
     const body = () => document.querySelector('.prose-doc');
     const start = performance.now();
     window.__workspaceStore.select(arguments[0]);
     let titleShown = 0, firstScreen = 0;
     for (;;) {
       await new Promise((r) => requestAnimationFrame(r));
       const now = performance.now();
       if (!shows()) continue;
       titleShown ||= now - start;
       if (!firstScreen && body().querySelector('.doc-slice')) firstScreen = now - start;
       if (body().dataset.renderState === 'done') {
         await new Promise((r) => requestAnimationFrame(r));
         const endedAt = performance.now();
         return { startedAt: start, endedAt, titleShown, firstScreen, fullyShown: endedAt - start, longestTask: stopWatching() };
       }
       if (now - start > 120000) throw new Error('the page did not finish drawing');
     }`,
    path,
    title,
  );
}

/**
 * The reading view's renderer alone on the page shown, in a new worker of the window (the best of
 * three rounds): the page's body in, until its last slice is out.
 */
async function rendererAlone(path: string): Promise<number> {
  return inPageAsync<number>(
    app.driver,
    `const saved = window.__workspaceStore.getSnapshot().saved;
     if (saved?.path !== arguments[0] || saved.state !== 'ready') throw new Error('the page is not shown');
     const script = window.__benchWorkerScripts.find((name) => name.includes('pageRender'));
     if (!script) throw new Error('the window has not started the renderer');
     const body = saved.text.replace(/^---\\r?\\n[\\s\\S]*?\\r?\\n---(\\r?\\n|$)/, '');
     const worker = new Worker(script, { type: 'module' });
     let best = Infinity;
     try {
       for (let round = 1; round <= 3; round++) {
         const start = performance.now();
         await new Promise((resolve, reject) => {
           worker.onmessage = (event) => {
             if (event.data.type === 'done') resolve();
             else if (event.data.type === 'failed') reject(new Error(event.data.message));
           };
           worker.onerror = (event) => reject(new Error(event.message));
           worker.postMessage({ type: 'render', job: round, body, conflicts: false });
         });
         best = Math.min(best, performance.now() - start);
       }
     } finally {
       worker.terminate();
     }
     return best;`,
    path,
  );
}

/** The same window taking the final HTML in one assignment, until the next frame. */
async function oneAssignment(html: string): Promise<{ shown: number; longestTask: number }> {
  await showIndex();
  return inPageAsync(
    app.driver,
    `${WATCH}
     const target = document.createElement('div');
     target.className = 'prose-doc';
     const start = performance.now();
     target.innerHTML = arguments[0];
     document.querySelector('.prose-doc').after(target);
     void target.offsetHeight;
     await new Promise((r) => requestAnimationFrame(r));
     const shown = performance.now() - start;
     await new Promise((r) => setTimeout(r, 100));
     target.remove();
     return { shown, longestTask: stopWatching() };`,
    html,
  );
}

it("shows a 153 KB changelog and a 2 MB page, against the final HTML in one assignment", { timeout: 900_000 }, async () => {
  const api = await inPageAsync<boolean>(
    app.driver,
    "return typeof PerformanceObserver !== 'undefined' && (PerformanceObserver.supportedEntryTypes || []).includes('longtask');",
  );
  await showIndex();
  // What the same watch sees with nothing to do: the machine's own noise.
  const idle = await inPageAsync<number>(app.driver, `${WATCH} await new Promise((r) => setTimeout(r, 3000)); return stopWatching();`);
  const watch = api ? "longest task (Long Tasks API)" : "longest gap between timer turns";
  const lines = [
    `Reading view, median of ${RUNS}${api ? "" : " (the engine has no Long Tasks API: the longest wait of a key event stands for the longest task)"}:`,
    `  ${watch} over 3 s of an idle window: ${idle.toFixed(0)} ms`,
  ];
  for (const [path, name, longestMs] of [
    ["01-changelog.md", "highlight.js changelog, 153 KB", 2_000],
    ["02-generated.md", "generated page, 2 MB", 8_000],
  ] as const) {
    const runs: (Run & { keyWait: number })[] = [];
    for (let i = 0; i < RUNS; i++) {
      await showIndex();
      // The page shown before has gone (its slices, its memory) before the first key is pressed.
      await new Promise((settle) => setTimeout(settle, 500));
      const run = await withKeyPresses(app.driver, longestMs, () => readingRun(path));
      runs.push({ ...run, keyWait: Math.max(...run.waits) });
      console.log(
        `${name}, run ${i + 1}: title ${run.titleShown.toFixed(0)} ms, first screen ${run.firstScreen.toFixed(0)} ms, fully shown ${run.fullyShown.toFixed(0)} ms, ` +
          `${run.waits.length} key events waited at most ${Math.max(...run.waits).toFixed(0)} ms, ${watch} ${run.longestTask.toFixed(0)} ms`,
      );
    }
    // Read after the key events have stopped: the page's HTML as a string takes the main thread
    // tens of milliseconds for a long page, and a key event due just before would wait for it.
    const html = await inPageAsync<string>(app.driver, "return document.querySelector('.prose-doc').innerHTML;");
    const renderer = await rendererAlone(path);
    const baseline: { shown: number; longestTask: number }[] = [];
    for (let i = 0; i < RUNS; i++) baseline.push(await oneAssignment(html));
    const base = median(baseline.map((b) => b.shown));
    const full = median(runs.map((r) => r.fullyShown));
    const floor = median(runs.map((r) => r.titleShown)) + renderer;
    lines.push(
      `  ${name}:`,
      `    final HTML in one assignment (baseline)  ${base.toFixed(0).padStart(6)} ms   longest task ${median(baseline.map((b) => b.longestTask)).toFixed(0)} ms`,
      `    first screen                             ${median(runs.map((r) => r.firstScreen)).toFixed(0).padStart(6)} ms   ratio ${(median(runs.map((r) => r.firstScreen)) / base).toFixed(2)}x`,
      `    fully shown                              ${full.toFixed(0).padStart(6)} ms   ratio ${(full / base).toFixed(2)}x (goal 1.5x)`,
      `    a key event waited at most               ${median(runs.map((r) => r.keyWait)).toFixed(0).padStart(6)} ms${api ? "" : "   (goal 50 ms)"}`,
      `    ${watch.padEnd(41)}${median(runs.map((r) => r.longestTask)).toFixed(0).padStart(6)} ms${api ? "   (goal 50 ms)" : ""}`,
      `    title shown (the page's text read)       ${median(runs.map((r) => r.titleShown)).toFixed(0).padStart(6)} ms`,
      `    the renderer alone, in a worker          ${renderer.toFixed(0).padStart(6)} ms   (best of 3)`,
      `    least fully shown (title + renderer)     ${floor.toFixed(0).padStart(6)} ms   ratio ${(floor / base).toFixed(2)}x`,
    );
  }
  console.log(lines.join("\n"));
});
