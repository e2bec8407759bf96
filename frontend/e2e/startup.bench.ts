// Benchmark, not a test: from starting the program as shipped (no automation) to the start
// screen's first bridge call, against the bare WebKitGTK program from its start to its trivial
// page's first script message (build/native/bench/bare-webview, one window).
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/startup.bench.ts     (after make program)
// Both run in turns under the web-view probe, which reports when each step began; the first pair
// warms the disk cache and is not counted. Prints the medians of each step and the ratio.
import { it } from "vitest";
import { programPath } from "./harness";
import { barePath, loadAverage, median, requireBenchBinaries, runProbed, type ProbeReport } from "./webviewProbe";

const ROUNDS = Number(process.env.VD_BENCH_ROUNDS ?? 12);
const GOAL = 1.1;

// The call that shows the window: the program's pages call show_current_window after their first
// frames, the bare page posts "shown" as it runs.
const showCall = (report: ProbeReport) =>
  report.calls.find((c) => c.text.includes('"show_current_window"') || c.text === "shown");

const started = (binary: string, args: string[]) =>
  runProbed(binary, args, { done: (r) => showCall(r) !== undefined, timeoutMs: 60_000 });

interface Steps {
  linked: number; // process start to the probe's constructor: loading and linking the libraries
  native: number; // to the first page load being asked for: the program's own start-up
  engine: number; // to the first request the page made: the web process starting
  page: number; // to the first bridge call: the page's documents, scripts and first render
  total: number;
  shown: number; // start to the call that shows the window
  requests: string;
}

function steps(report: ProbeReport): Steps {
  const firstCall = report.firstCallMs!;
  // The bare page is inline HTML: its web process asks for nothing, so its engine step ends at
  // the first call.
  const firstRequest = report.firstRequestMs ?? firstCall;
  const served = report.requests.filter((r) => r.atMs <= firstCall);
  return {
    linked: report.loadedMs,
    native: report.loadMs - report.loadedMs,
    engine: firstRequest - report.loadMs,
    page: firstCall - firstRequest,
    total: firstCall,
    shown: showCall(report)!.atMs,
    requests: `${served.length} app-scheme requests, ${served.reduce((sum, r) => sum + r.micros, 0) / 1000} ms serving`,
  };
}

const row = (name: string, all: Steps[], key: Exclude<keyof Steps, "requests">) =>
  `${name.padEnd(52)} ${median(all.map((s) => s[key])).toFixed(1).padStart(7)} ms`;

it("measures the start to the first bridge call against a bare web view", async () => {
  requireBenchBinaries();
  const loadBefore = loadAverage();
  await started(barePath, ["1"]);
  await started(programPath, []);
  const bare: Steps[] = [];
  const ours: Steps[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    bare.push(steps(await started(barePath, ["1"])));
    ours.push(steps(await started(programPath, [])));
  }
  const total = (all: Steps[]) => median(all.map((s) => s.total));
  const perRound = ours.map((s, i) => s.total / bare[i]!.total);
  const shown = (all: Steps[]) => median(all.map((s) => s.shown));
  const describe = (title: string, all: Steps[]) => [
    title,
    `  ${row("loading and linking (start to the probe)", all, "linked")}`,
    `  ${row("own start-up (to the first page load)", all, "native")}`,
    `  ${row("web process start (to the first request)", all, "engine")}`,
    `  ${row("page (to the first bridge call)", all, "page")}`,
    `  ${row("start to the first bridge call", all, "total")}   (${all[all.length - 1]!.requests})`,
    `  ${row("start to the call that shows the window", all, "shown")}`,
  ];
  console.log(
    [
      `Start to the first bridge call, medians of ${ROUNDS} starts in turns (load ${loadBefore} → ${loadAverage()}):`,
      ...describe("bare WebKitGTK, one trivial page (baseline)", bare),
      ...describe("the program's start screen", ours),
      `first bridge call: ratio ${(total(ours) / total(bare)).toFixed(2)}x (paired starts: min ${Math.min(...perRound).toFixed(2)}x, median ${median(perRound).toFixed(2)}x; goal ≤ ${GOAL}x)`,
      `window shown: ratio ${(shown(ours) / shown(bare)).toFixed(2)}x`,
    ].join("\n"),
  );
}, 1_800_000);
