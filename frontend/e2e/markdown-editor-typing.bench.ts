// Benchmark, not a test: the Markdown editor's per-key cost does not grow with the page.
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/markdown-editor-typing.bench.ts   (after make program)
// Prints, for real key presses, the time from each key press to the next animation frame (median
// and 95th percentile) in the Markdown editor on a 2 MB page, near its top and in its middle,
// against the same editor in the same window on a 20-line page; the goal is a median within 1.2
// times the short page's.
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, it } from "vitest";
import { percentile, startRecording, typeKeys } from "./keyFrames";
import { type AppSession, inPageAsync, invokeOk, startApp, switchToLabel, waitFor } from "./harness";

/** Ordinary documentation: headings, prose, lists, tables, code and now and then a sketch. */
function section(n: number): string {
  return [
    `## Section ${n}`,
    "",
    `Text with **bold**, \`code\`, [a link](other.md#s${n}) and ~~old~~ words, long enough to wrap in a`,
    "narrow window now and then, as the prose of a real reference page does.",
    "",
    "- [x] done",
    "- [ ] open",
    "",
    "| key | value |",
    "|---|---|",
    `| a | ${n} |`,
    "",
    "```ts",
    `const value${n} = compute(${n});`,
    "```",
    "",
    ...(n % 50 === 0 ? ["```fendra", `box "Panel ${n}"`, "```", ""] : []),
  ].join("\n");
}

function page(bytes: number): string {
  const parts = ["---", "title: Reference", "---", "", "# Reference", ""];
  let size = 0;
  for (let n = 1; size < bytes; n++) {
    const next = section(n);
    parts.push(next);
    size += next.length + 1;
  }
  return `${parts.join("\n")}\n`;
}

function shortPage(): string {
  const lines = ["# Short", "", "Some text to type into.", ""];
  for (let i = 1; lines.length < 20; i++) lines.push(`- item ${i}`);
  return `${lines.join("\n")}\n`;
}

const KEYS = 120;
let work: string;
let root: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-bench-md-")));
  root = join(work, "bench");
  mkdirSync(join(root, ".project/docs"), { recursive: true });
  writeFileSync(join(root, ".project/docs/index.md"), shortPage());
  writeFileSync(join(root, ".project/docs/01-large.md"), page(2_000_000));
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

/** Opens `path` in the Markdown editor, puts the cursor in prose near its top or its middle, and types. */
async function typeInto(path: string, where: "top" | "middle"): Promise<number[]> {
  await inPageAsync(
    app.driver,
    `const store = window.__workspaceStore;
     store.setFlavour("markdown");
     store.select(arguments[0]);
     if (!store.getSnapshot().editMode) store.toggleEdit();`,
    path,
  );
  await waitFor(
    () =>
      inPageAsync<boolean>(
        app.driver,
        `const s = window.__workspaceStore.getSnapshot();
         return s.saved?.path === arguments[0] && s.saved.state === "ready" && !!document.querySelector(".cm-content");`,
        path,
      ),
    `${path} in the Markdown editor`,
    60_000,
  );
  await invokeOk(app.driver, "open_project_window", { path: root });
  await waitFor(() => inPageAsync<boolean>(app.driver, "return document.hasFocus();"), "the window to have the focus");
  // The end of a line of prose: the first after the heading, or the first past the middle.
  await inPageAsync(
    app.driver,
    `const view = window.__markdownEditorView;
     const doc = view.state.doc;
     let n = arguments[0] === "top" ? 1 : doc.lines >> 1;
     while (n < doc.lines && !/^(Text|Some)/.test(doc.line(n).text)) n++;
     view.focus();
     view.dispatch({ selection: { anchor: doc.line(n).to }, scrollIntoView: true });
     // The editor parses on in the background to 100,000 characters past the screen, a slice at
     // a time and for a few seconds at most in any half-minute; typing starts once it is there.
     const start = performance.now();
     const ahead = () => Math.min(view.state.doc.length, view.viewport.to + 100000);
     while (window.__markdownEditorParsedTo() < ahead() && performance.now() - start < 60000) {
       await new Promise((r) => setTimeout(r, 250));
     }
     await new Promise((r) => setTimeout(r, 500));`,
    where,
  );
  await startRecording(app.driver);
  return typeKeys(app.driver, KEYS);
}

it("types into a 2 MB page as fast as into a 20-line page", { timeout: 600_000 }, async () => {
  const short = await typeInto("index.md", "top");
  const top = await typeInto("01-large.md", "top");
  const middle = await typeInto("01-large.md", "middle");
  const row = (name: string, frames: number[]) =>
    `${name.padEnd(34)} median ${percentile(frames, 50).toFixed(1).padStart(6)} ms   p95 ${percentile(frames, 95).toFixed(1).padStart(6)} ms`;
  console.log(
    [
      `Markdown editor, key press to next frame, ${KEYS} real key presses (frame budget 16.7 ms):`,
      row("  20-line page (baseline)", short),
      row("  2 MB page, near the top", top),
      row("  2 MB page, in the middle", middle),
      ...[
        ["near the top", top],
        ["in the middle", middle],
      ].map(
        ([name, frames]) =>
          `  ratio ${name}: median ${(percentile(frames as number[], 50) / percentile(short, 50)).toFixed(2)}x (goal 1.2x), p95 ${(percentile(frames as number[], 95) / percentile(short, 95)).toFixed(2)}x`,
      ),
    ].join("\n"),
  );
});
