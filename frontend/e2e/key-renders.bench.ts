// Benchmark, not a test: which parts of the window a key press renders, in the real web view.
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/key-renders.bench.ts     (after make program)
// On a 1,500-line page, types real key presses into the rich editor and the Markdown editor and
// prints, for the first key (the draft begins) and for the later ones, how many React components
// rendered in each region of the window, against all the components of the window (what a key
// press that renders the whole workspace would render). The goal: the editor, and the draft marks
// when a draft begins.
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { afterAll, beforeAll, it } from "vitest";
import { type AppSession, inPageAsync, invokeOk, makeProject, startApp, switchToLabel, waitFor } from "./harness";
import { percentile, startRecording } from "./keyFrames";
import { type RegionCounts, rendersSince, snapshotRenders } from "./renderProbe";
import { git, writePage } from "./workspace-fixtures";

const KEYS = 25;

function longPage(title: string): string {
  const lines = ["---", `title: ${title}`, "---", "", `# ${title}`, ""];
  for (let section = 1; lines.length < 1500; section++) {
    lines.push(`## Section ${section}`, "", `Text with **bold**, \`code\` and [a link](other.md#s${section}).`);
    lines.push("A second line of the same paragraph, long enough to wrap in a narrow window now and then.", "");
    lines.push("- [x] done", "- [ ] open", "", "```ts", `const value${section} = compute(${section});`, "```", "");
  }
  return `${lines.slice(0, 1500).join("\n")}\n`;
}

let work: string;
let root: string;
let app: AppSession;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-bench-key-renders-")));
  root = makeProject(work, "bench");
  git(root, "init", "-q", "-b", "main");
  for (let i = 1; i <= 40; i++) writePage(root, `${String(i + 2).padStart(2, "0")}-page-${i}.md`, `# Page ${i}\n`);
  writePage(root, "01-rich.md", longPage("Rich"));
  writePage(root, "02-markdown.md", longPage("Markdown"));
  app = await startApp({ args: [root] });
  const windows = await invokeOk<{ label: string; project_path: string | null }[]>(app.driver, "list_open_windows");
  await switchToLabel(app.driver, windows.find((w) => w.project_path === root)?.label ?? windows[0]!.label);
  await waitFor(() => inPageAsync<boolean>(app.driver, "return (window.__workspaceStore?.getSnapshot().docs.length ?? 0) >= 40;"), "the page list");
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true });
});

async function openInEditor(path: string, flavour: "rich" | "markdown"): Promise<void> {
  await inPageAsync(
    app.driver,
    `const store = window.__workspaceStore; store.select(arguments[0]); store.setFlavour(arguments[1]); store.update({ editMode: true });`,
    path,
    flavour,
  );
  await waitFor(
    () => inPageAsync<boolean>(app.driver, "const s = window.__workspaceStore.getSnapshot(); return s.saved?.path === arguments[0] && s.saved.state === 'ready';", path),
    "the page",
  );
  await invokeOk(app.driver, "open_project_window", { path: root });
  await waitFor(() => inPageAsync<boolean>(app.driver, "return document.hasFocus();"), "the window to have the focus");
  if (flavour === "rich") {
    await waitFor(() => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.ProseMirror h2:nth-of-type(20)');"), "the rich editor");
    // In the middle of the column, clear of the format bar floating at its foot.
    const heading = await app.driver.findElement(By.css(".ProseMirror h2:nth-of-type(20)"));
    await app.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' });", heading);
    await heading.click();
  } else {
    await waitFor(() => inPageAsync<boolean>(app.driver, "return !!document.querySelector('.cm-line:nth-child(30)');"), "the Markdown editor");
    // In the body: a key at the very start would break the front matter, and the panel shows it.
    await app.driver.findElement(By.css(".cm-line:nth-child(30)")).click();
  }
  spawnSync("xdotool", ["key", "End"], { env: process.env });
  // Let the selection, the mount's refreshes and the first layout settle before counting.
  await new Promise((resolve) => setTimeout(resolve, 1_000));
}

/** One real key press, and what it rendered once its frame and the effects after it are done. */
async function pressAndCount(): Promise<RegionCounts> {
  await snapshotRenders(app.driver);
  const framesBefore = await inPageAsync<number>(app.driver, "return window.__frames.length;");
  if (spawnSync("xdotool", ["type", "x"], { env: process.env }).status !== 0) throw new Error("xdotool failed");
  await waitFor(() => inPageAsync<boolean>(app.driver, "return window.__frames.length > arguments[0];", framesBefore), "the key's frame", 10_000, 10);
  await inPageAsync(app.driver, "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); await new Promise((r) => setTimeout(r, 50));");
  return rendersSince(app.driver);
}

/** What renders in the same time without a key press (timers, answers still arriving). */
async function idleCount(): Promise<RegionCounts> {
  await snapshotRenders(app.driver);
  await inPageAsync(app.driver, "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); await new Promise((r) => setTimeout(r, 100));");
  return rendersSince(app.driver);
}

interface Typing {
  idle: RegionCounts;
  first: RegionCounts;
  later: RegionCounts[];
}

async function typeAndCount(path: string, flavour: "rich" | "markdown"): Promise<Typing> {
  await openInEditor(path, flavour);
  await startRecording(app.driver);
  const idle = await idleCount();
  const first = await pressAndCount();
  const later: RegionCounts[] = [];
  for (let i = 1; i < KEYS; i++) later.push(await pressAndCount());
  const draft = await inPageAsync<boolean>(app.driver, "return window.__workspaceStore.getSnapshot().drafts.has(arguments[0]);", path);
  if (!draft) throw new Error(`typing into ${path} made no draft`);
  return { idle, first, later };
}

const total = (counts: RegionCounts) => Object.values(counts).reduce((sum, n) => sum + n, 0);
const listed = (counts: RegionCounts) =>
  Object.entries(counts)
    .sort(([, a], [, b]) => b - a)
    .map(([region, n]) => `${region} ${n}`)
    .join(", ") || "nothing";

/** Per region, the median over the later keys (a region a key left alone counts 0 for it). */
function medians(runs: RegionCounts[]): RegionCounts {
  const regions = new Set(runs.flatMap((run) => Object.keys(run)));
  const out: RegionCounts = {};
  for (const region of regions) {
    const value = percentile(runs.map((run) => run[region] ?? 0), 50);
    if (value > 0) out[region] = value;
  }
  return out;
}

it("counts the components a key press renders in each editor on a 1,500-line page", { timeout: 300_000 }, async () => {
  const rich = await typeAndCount("01-rich.md", "rich");
  const markdown = await typeAndCount("02-markdown.md", "markdown");
  const windowSize = await snapshotRenders(app.driver);
  const outside = (runs: RegionCounts[]) =>
    Math.max(...runs.map((run) => total(run) - (run["middle column (editor)"] ?? 0)));

  const rows = (name: string, result: Typing) => {
    const later = medians(result.later);
    return [
      `  ${name}`,
      `    no key (idle, same wait)      ${String(total(result.idle)).padStart(4)}: ${listed(result.idle)}`,
      `    first key (the draft begins)  ${String(total(result.first)).padStart(4)}: ${listed(result.first)}`,
      `    later keys, median            ${String(total(later)).padStart(4)}: ${listed(later)}   ratio ${(total(later) / windowSize).toFixed(3)}x`,
      `    later keys, most outside the editor: ${outside(result.later)}`,
    ];
  };
  console.log(
    [
      `React components rendered per real key press, ${KEYS} keys per editor; the window has ${windowSize} components (baseline: a key press that renders the whole window):`,
      ...rows("rich editor, 1,500 lines", rich),
      ...rows("Markdown editor, 1,500 lines", markdown),
    ].join("\n"),
  );
});
