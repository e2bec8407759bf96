// Benchmark, not a test: the rich editor on a 1,500-line page in the real web view.
//   VD_WEBVIEW_BENCH=1 e2e/run.sh          (after make program)
// Prints, for real key presses, the time from each key press to the next animation frame (median
// and 95th percentile) in the editor and in a plain text box of the same window, and the time to
// load the page into the editor against parsing the same Markdown with marked alone. Typing starts
// once the opened editor's frames are steady; the opening's own longest gap is printed apart.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { afterAll, beforeAll, it } from "vitest";
import { percentile, startRecording, typeIntoPlainTextBox, typeKeys } from "./keyFrames";
import { type AppSession, inPageAsync, invokeOk, startApp, switchToLabel, waitFor } from "./harness";

function longPage(): string {
  const lines: string[] = ["# Reference", ""];
  let section = 0;
  while (lines.length < 1500) {
    section++;
    lines.push(`## Section ${section}`, "", `Text with **bold**, \`code\`, [a link](other.md#s${section}) and ~~old~~ words.`);
    lines.push("A second line of the same paragraph, long enough to wrap in a narrow window now and then.", "");
    lines.push("| key | value |", "|---|---|", "| a | 1 |", "| b | 2 |", "", "- [x] done", "- [ ] open", "");
    lines.push("```ts", `const value${section} = compute(${section});`, "```", "");
  }
  return `${lines.slice(0, 1500).join("\n")}\n`;
}

let work: string;
let root: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-bench-rich-")));
  root = join(work, "bench");
  mkdirSync(join(root, ".project/docs/_assets"), { recursive: true });
  writeFileSync(join(root, ".project/docs/index.md"), `---\ntitle: Reference\n---\n\n${longPage()}`);
  execFileSync("git", ["init", "-q", root]);
  app = await startApp({ args: [root] });
  const windows = await invokeOk<{ label: string }[]>(app.driver, "list_open_windows");
  await switchToLabel(app.driver, windows[0].label);
  await waitFor(() => inPageAsync<boolean>(app.driver, "return window.__workspaceStore?.getSnapshot().saved?.state === 'ready';"), "the page");
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true });
});

const KEYS = 120;

async function focusWindow(): Promise<void> {
  await invokeOk(app.driver, "open_project_window", { path: root });
  await waitFor(() => inPageAsync<boolean>(app.driver, "return document.hasFocus();"), "the window to have the focus");
}

it("types into a 1,500-line page and loads it, against a text box and marked alone", { timeout: 300_000 }, async () => {
  // Baseline: a plain text box in the same window.
  await focusWindow();
  const baseline = await typeIntoPlainTextBox(app.driver, KEYS);

  // Opening: the longest the window goes without a frame, until frames have flowed for a second.
  const opening = await inPageAsync<{ longestGap: number; settled: number }>(
    app.driver,
    `const start = performance.now();
     const store = window.__workspaceStore; store.setFlavour('rich'); if (!store.getSnapshot().editMode) store.toggleEdit();
     let last = start, longestGap = 0, calmSince = start;
     for (;;) {
       await new Promise((r) => requestAnimationFrame(r));
       const now = performance.now();
       longestGap = Math.max(longestGap, now - last);
       if (now - last > 50) calmSince = now;
       last = now;
       if (window.__richEditorProbe && now - calmSince > 1000) return { longestGap, settled: calmSince - start };
       if (now - start > 60000) throw new Error('the rich editor did not open');
     }`,
  );
  await focusWindow();
  // In the middle of the column, clear of the format bar floating at its foot.
  const heading = await app.driver.findElement(By.css(".ProseMirror h2:nth-of-type(20)"));
  await app.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' });", heading);
  await heading.click();
  spawnSync("xdotool", ["key", "End"], { env: process.env });
  await startRecording(app.driver);
  const editing = await typeKeys(app.driver, KEYS);

  const load = await inPageAsync<{ marked: number; editor: number }>(
    app.driver,
    `const probe = window.__richEditorProbe;
     const text = window.__workspaceStore.getSnapshot().saved.text;
     const runs = { marked: [], editor: [] };
     for (let i = 0; i < 5; i++) {
       let start = performance.now();
       probe.parseWithMarked(text);
       runs.marked.push(performance.now() - start);
       start = performance.now();
       probe.load(text + (i % 2 ? "" : " "));
       runs.editor.push(performance.now() - start);
     }
     const median = (v) => v.sort((a, b) => a - b)[2];
     return { marked: median(runs.marked), editor: median(runs.editor) };`,
  );

  const row = (name: string, frames: number[]) =>
    `${name.padEnd(28)} median ${percentile(frames, 50).toFixed(1).padStart(6)} ms   p95 ${percentile(frames, 95).toFixed(1).padStart(6)} ms`;
  console.log(
    [
      `Key press to next frame, ${KEYS} real key presses (frame budget 16.7 ms):`,
      row("  plain text box (baseline)", baseline),
      row("  rich editor, 1,500 lines", editing),
      `  ratio median ${(percentile(editing, 50) / percentile(baseline, 50)).toFixed(2)}x, p95 ${(percentile(editing, 95) / percentile(baseline, 95)).toFixed(2)}x`,
      `Opening the rich editor: longest time without a frame ${opening.longestGap.toFixed(0)} ms, frames steady after ${opening.settled.toFixed(0)} ms`,
      "Loading the page (median of 5):",
      `  marked alone (baseline)     ${load.marked.toFixed(1)} ms`,
      `  into the rich editor        ${load.editor.toFixed(1)} ms   ratio ${(load.editor / load.marked).toFixed(1)}x`,
    ].join("\n"),
  );
});
