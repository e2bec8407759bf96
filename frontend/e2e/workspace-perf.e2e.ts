// Workspace benchmarks on the real program, run on request only:
//   VD_BENCH=1 frontend/e2e/run.sh "" e2e/workspace-perf.e2e.ts
// They print ratios against baselines measured in the same run and assert no timings:
// - opening a 5,000-page project until its first page shows, against `list_docs` of that tree;
// - the longest frame while a 1,000-page tree is collapsed and expanded again and a page is
//   dragged over it and dropped, against the longest frame of the same window left idle.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, startApp, switchToLabel, waitFor } from "./harness";

const run = process.env.VD_BENCH ? describe : describe.skip;

/** A project of `top` pages with `below` sub-pages each. */
function bigProject(parent: string, name: string, top: number, below: number): string {
  const root = join(parent, name);
  const docs = join(root, ".project/docs");
  mkdirSync(docs, { recursive: true });
  // A project is a folder inside a git working tree.
  execFileSync("git", ["init", "-q"], { cwd: root });
  writeFileSync(join(docs, "index.md"), "---\ntitle: Home\n---\n\n# Home\n\n## Start\n");
  const pad = (n: number) => String(n).padStart(n > 99 ? 3 : 2, "0");
  for (let i = 1; i <= top; i++) {
    const stem = `${pad(i)}-section-${i}`;
    writeFileSync(join(docs, `${stem}.md`), `---\ntitle: Section ${i}\nicon: book-open\n---\n\n# Section ${i}\n`);
    if (below === 0) continue;
    mkdirSync(join(docs, stem));
    for (let j = 1; j <= below; j++) {
      writeFileSync(join(docs, stem, `${pad(j)}-page-${j}.md`), `---\ntitle: Page ${i}.${j}\n---\n\nText ${i}.${j}\n`);
    }
  }
  return root;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function report(name: string, value: number, baselineName: string, baseline: number): void {
  console.log(`${name}: ${value.toFixed(1)} ms; ${baselineName}: ${baseline.toFixed(1)} ms; ratio ${(value / baseline).toFixed(2)}`);
}

run("workspace benchmarks", () => {
  let app: AppSession;
  let work: string;

  beforeAll(async () => {
    work = realpathSync(mkdtempSync(join(tmpdir(), "vd-bench-")));
    app = await startApp();
    await switchToLabel(app.driver, "picker");
  });

  afterAll(async () => {
    await app?.close();
    if (work) rmSync(work, { recursive: true, force: true });
  });

  it("opens a 5,000-page project to its first page", async () => {
    const root = bigProject(work, "five-thousand", 100, 49);
    await switchToLabel(app.driver, "picker");
    const listTimes: number[] = [];
    for (let i = 0; i < 5; i++) {
    listTimes.push(
        await inPageAsync<number>(
          app.driver,
          `const start = performance.now();
           const docs = await window.__bridge.invoke("list_docs", { projectRoot: arguments[0] });
           if (docs.length !== 5001) throw new Error("listed " + docs.length);
           return performance.now() - start;`,
          root,
        ),
      );
    }
    const openToFirstPage = (path: string) =>
      inPageAsync<number>(
        app.driver,
        `const start = performance.now();
         const ready = new Promise((resolve) => {
           window.__bridge.listen("project-window:ready", (e) => { if (e.payload.path === arguments[0]) resolve(); });
         });
         await window.__bridge.invoke("open_project_window", { path: arguments[0] });
         await ready;
         return performance.now() - start;`,
        path,
      );
    // Opening a window at all (a web view, the UI, one page) is the other baseline.
    const small = await openToFirstPage(bigProject(work, "one-page", 0, 0));
    await switchToLabel(app.driver, "picker");
    const open = await openToFirstPage(root);
    report("open to first page", open, "list_docs (median of 5)", median(listTimes));
    report("open to first page", open, "a one-page project's window", small);
    expect(open).toBeGreaterThan(0);
  });

  it("keeps frames short while a 1,000-page tree expands and a page is dragged", async () => {
    const root = bigProject(work, "one-thousand", 40, 24);
    await inPageAsync(app.driver, `await window.__bridge.invoke("open_project_window", { path: arguments[0] });`, root);
    const label = await waitFor(async () => {
      for (const handle of await app.driver.getAllWindowHandles()) {
        await app.driver.switchTo().window(handle);
        const store = await app.driver.executeScript<string | null>(
          "const s = window.__workspaceStore; return s && s.root === arguments[0] && s.getSnapshot().docs.length > 1000 ? window.__bridge.window.label : null;",
          root,
        );
        if (store) return store;
      }
      return null;
    }, "the 1,000-page window");
    await switchToLabel(app.driver, label);
    type Frames = { longest: number; median: number; count: number };
    const frames = await inPageAsync<{ idle: Frames; busy: Frames; rows: number }>(
      app.driver,
      `const longestFrameWhile = async (work) => {
         const gaps = [];
         let last = performance.now(), running = true;
         const tick = (now) => { gaps.push(now - last); last = now; if (running) requestAnimationFrame(tick); };
         requestAnimationFrame(tick);
         await work();
         await new Promise((r) => setTimeout(r, 300));
         running = false;
         gaps.sort((a, b) => a - b);
         return { longest: gaps[gaps.length - 1], median: gaps[Math.floor(gaps.length / 2)], count: gaps.length };
       };
       const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
       const idle = await longestFrameWhile(() => new Promise((r) => setTimeout(r, 1500)));
       const busy = await longestFrameWhile(async () => {
         const list = document.querySelector('[role=tree]');
         // Only the rows in view exist, so each pass clicks what it sees and scrolls on.
         const clickAll = async (label) => {
           list.scrollTop = 0; await frame();
           for (let pass = 0; pass < 500; pass++) {
             const buttons = Array.from(document.querySelectorAll('[aria-label="' + label + '"]'));
             buttons.forEach((button) => button.click());
             await frame();
             if (buttons.length > 0) continue;
             if (list.scrollTop + list.clientHeight >= list.scrollHeight - 1) return;
             list.scrollTop += list.clientHeight; await frame();
           }
         };
         await clickAll("Collapse");
         await clickAll("Expand");
         // Scroll through the whole tree, then drag the last section over rows and drop it on the first.
         for (let top = 0; top < list.scrollHeight; top += 2000) { list.scrollTop = top; await frame(); }
         list.scrollTop = 0; await frame();
         const rows = () => Array.from(document.querySelectorAll('[data-doc-row]'));
         const data = new DataTransfer();
         const source = document.querySelector('[data-doc-row="40-section-40.md"]') || rows()[rows().length - 1];
         source.dispatchEvent(new DragEvent("dragstart", { bubbles: true, cancelable: true, dataTransfer: data }));
         for (const row of rows().slice(0, 30)) {
           const box = row.getBoundingClientRect();
           row.dispatchEvent(new DragEvent("dragover", { bubbles: true, cancelable: true, clientY: box.top + 2, dataTransfer: data }));
           await frame();
         }
         const target = document.querySelector('[data-doc-row="01-section-1.md"]');
         const box = target.getBoundingClientRect();
         target.dispatchEvent(new DragEvent("drop", { bubbles: true, cancelable: true, clientY: box.top + 2, dataTransfer: data }));
         const store = window.__workspaceStore;
         for (let i = 0; i < 200 && !store.getSnapshot().docs.some((e) => e.rel_path === "01-section-40.md"); i++) await frame();
       });
       return { idle, busy, rows: window.__workspaceStore.getSnapshot().docs.length };`,
    );
    report(`longest frame, ${frames.rows} pages expanded and dragged`, frames.busy.longest, "longest idle frame", frames.idle.longest);
    console.log(
      `frames: ${frames.busy.count} busy (median ${frames.busy.median.toFixed(1)} ms), ${frames.idle.count} idle (median ${frames.idle.median.toFixed(1)} ms)`,
    );
    expect(frames.rows).toBeGreaterThan(1000);
  });
});
