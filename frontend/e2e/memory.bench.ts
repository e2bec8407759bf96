// Benchmark, not a test: the memory the program uses with its start screen and one project window,
// against a bare WebKitGTK program showing two trivial pages (build/native/bench/bare-webview).
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/memory.bench.ts     (after make program)
// Both run one after the other on the same display, in the end-to-end runs' environment, until
// their memory settles; the program runs as shipped (no automation), its project window opened the
// way a user's second launch opens one. Prints the proportional memory (PSS) of each with its
// processes, and the ratio. A second baseline, the bare program with two windows of plain text
// (no style, no script), shows what the engine itself holds for a window its content fills: the
// painting of a full window, which a trivial page of one line never needs.
import { spawn, spawnSync, type ChildProcess } from "node:child_process";
import { existsSync, mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, it } from "vitest";
import { makeHome, makeProject, programPath, repoRoot, sessionEnvironment, waitFor } from "./harness";
import { processTreeMemory, totalPss, type ProcessMemory } from "./processMemory";
import { COMMITTED, git, writePage } from "./workspace-fixtures";

const barePath = join(repoRoot, "build/native/bench/bare-webview");
const RUNS = 3;
const GOAL = 1.05;

let work: string;
let project: string;

beforeAll(() => {
  if (!existsSync(barePath)) throw new Error(`${barePath} is missing (make program builds it)`);
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-bench-memory-")));
  project = makeProject(work, "memory-bench");
  for (const [rel, text] of Object.entries(COMMITTED)) writePage(project, rel, text);
  git(project, "init", "-q", "-b", "main");
  git(project, "add", "-A");
  git(project, "commit", "-q", "-m", "Docs");
});

afterAll(() => rmSync(work, { recursive: true, force: true }));

const webProcesses = (tree: ProcessMemory[]) => tree.filter((p) => p.name === "WebKitWebProcess").length;

/**
 * Waits for `pages` web processes, gives their pages time to load and paint, then waits until four
 * samples a second apart agree within 1 MiB.
 */
async function settled(pid: number, pages: number): Promise<ProcessMemory[]> {
  await waitFor(() => webProcesses(processTreeMemory(pid)) >= pages, `${pages} web processes`, 30_000, 200);
  await new Promise((resolve) => setTimeout(resolve, 5_000));
  const samples: number[] = [];
  let tree: ProcessMemory[] = [];
  await waitFor(
    () => {
      tree = processTreeMemory(pid);
      samples.push(totalPss(tree));
      const last = samples.slice(-4);
      return last.length === 4 && Math.max(...last) - Math.min(...last) < 1024;
    },
    "memory to settle",
    40_000,
    1_000,
  );
  return tree;
}

async function ended(child: ChildProcess): Promise<void> {
  if (child.exitCode !== null || child.signalCode !== null) return;
  const exit = new Promise<void>((resolve) => child.once("exit", () => resolve()));
  child.kill("SIGTERM");
  await Promise.race([exit, new Promise((resolve) => setTimeout(resolve, 10_000))]);
  if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
}

async function measureBare(page: "trivial" | "text"): Promise<ProcessMemory[]> {
  const home = makeHome();
  const child = spawn(barePath, page === "text" ? ["2", "text"] : [], { env: sessionEnvironment(home), stdio: "ignore" });
  try {
    return await settled(child.pid!, 2);
  } finally {
    await ended(child);
    rmSync(home, { recursive: true, force: true });
  }
}

function windowNames(env: NodeJS.ProcessEnv): string[] {
  const found = spawnSync("xdotool", ["search", "--onlyvisible", "--name", ".", "getwindowname", "%@"], { env, encoding: "utf8" });
  return found.status === 0 ? found.stdout.split("\n").filter(Boolean) : [];
}

async function measureProgram(): Promise<ProcessMemory[]> {
  const home = makeHome();
  const env = sessionEnvironment(home);
  const child = spawn(programPath, [], { env, stdio: "ignore" });
  try {
    await waitFor(() => windowNames(env).includes("Verdalune Docs"), "the start screen", 30_000, 200);
    // A second launch hands the folder to the running program, which opens its window.
    const second = spawnSync(programPath, [project], { env, stdio: "ignore", timeout: 30_000 });
    if (second.status !== 0) throw new Error(`the second launch ended with ${second.status ?? second.signal}`);
    await waitFor(() => windowNames(env).some((name) => name.endsWith("— memory-bench")), "the project window", 30_000, 200);
    return await settled(child.pid!, 2);
  } finally {
    await ended(child);
    rmSync(home, { recursive: true, force: true });
  }
}

const mib = (kib: number) => `${(kib / 1024).toFixed(1)} MB`;
const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;
const breakdown = (tree: ProcessMemory[]) =>
  tree.map((p) => `${p.name} ${mib(p.pssKiB)} (anonymous ${mib(p.anonKiB)})`).join("\n      ");

it("measures the start screen and a project window against a bare web view", async () => {
  const bare: ProcessMemory[][] = [];
  const text: ProcessMemory[][] = [];
  const ours: ProcessMemory[][] = [];
  for (let run = 0; run < RUNS; run++) {
    bare.push(await measureBare("trivial"));
    text.push(await measureBare("text"));
    ours.push(await measureProgram());
  }
  const bareTotal = median(bare.map(totalPss));
  const textTotal = median(text.map(totalPss));
  const oursTotal = median(ours.map(totalPss));
  const ratio = oursTotal / bareTotal;
  console.log(
    [
      `Proportional memory (PSS) of all processes, two windows, settled, median of ${RUNS} runs:`,
      `  bare WebKitGTK, two trivial pages (baseline)  ${mib(bareTotal)}`,
      `      ${breakdown(bare[bare.length - 1]!)}`,
      `  bare WebKitGTK, two windows of plain text     ${mib(textTotal)}   ratio ${(textTotal / bareTotal).toFixed(2)}x`,
      `      ${breakdown(text[text.length - 1]!)}`,
      `  start screen + one project window             ${mib(oursTotal)}   ratio ${ratio.toFixed(2)}x (goal ≤ ${GOAL}x); against the plain text ${(oursTotal / textTotal).toFixed(2)}x`,
      `      ${breakdown(ours[ours.length - 1]!)}`,
    ].join("\n"),
  );
}, 600_000);
