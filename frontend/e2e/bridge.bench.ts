// Benchmark, not a test: the time of one bridge round trip in the program as shipped (no
// automation), against a bare WebKitGTK program that answers each script message with a fixed
// reply (build/native/bench/bare-webview, the engine's floor).
//   VD_WEBVIEW_BENCH=1 e2e/run.sh "" e2e/bridge.bench.ts     (after make program)
// The web-view probe injects the same script into the start screen and into the bare page. Both
// programs run at once, and both pages make sequential round trips in the same wall-clock
// windows, one kind of call per window in turn, so each window compares the two under the same
// load of the machine. Prints microseconds per round trip and the ratios (medians of the windows).
import { it } from "vitest";
import { programPath } from "./harness";
import { barePath, loadAverage, median, requireBenchBinaries, runProbed, type ProbeReport } from "./webviewProbe";

const STARTS = Number(process.env.VD_BENCH_ROUNDS ?? 3);
const CYCLES = 12; // windows of each kind per start
const WINDOW_MS = 300;
const GOAL = 1.05;

// What each kind of call is in the program; the bare page makes its one call in every window.
const KINDS = {
  unknown: "an unknown command (answered with its rejection)",
  version: "app.getVersion (a facility)",
  command: "list_open_windows (a main-thread command with a value)",
  queued: "validate_project of a missing folder (run off the main thread)",
  raw: "the unknown command posted as text, without the page's wrapper",
  // What any bridge that carries JSON does at the least: a text made for the call, the answer read.
  parsed: "the same, as a text made afresh and its answer parsed",
} as const;
type Kind = keyof typeof KINDS;
const kinds = Object.keys(KINDS) as Kind[];

/** The page's script: waits for the shared start, then one kind per window until the last. */
const script = (startAt: number) => `(() => {
  if (window !== window.top) return;
  const handlers = window.webkit.messageHandlers;
  const text = JSON.stringify({ kind: "invoke", name: "no_such_command", args: {} });
  const bridge = window.__bridge;
  const rejected = () => null;
  const calls = bridge ? {
    unknown: () => bridge.invoke("no_such_command").then(null, rejected),
    version: () => bridge.app.getVersion(),
    command: () => bridge.invoke("list_open_windows"),
    queued: () => bridge.invoke("validate_project", { path: "/nonexistent/vd-bench" }).then(null, rejected),
    raw: () => handlers.vdBridge.postMessage(text),
    parsed: () => handlers.vdBridge.postMessage(JSON.stringify({ kind: "invoke", name: "no_such_command", args: {} })).then((answer) => JSON.parse(answer)),
  } : null;
  const floor = () => handlers.bare.postMessage(text);
  const kinds = ${JSON.stringify(kinds)};
  const windows = [];
  const run = async () => {
    for (let w = 0; w < ${CYCLES} * kinds.length; w++) {
      const opens = ${startAt} + w * ${WINDOW_MS};
      // A tenth of each window is left for the last trip to land.
      const closes = opens + ${WINDOW_MS * 0.9};
      const wait = opens - Date.now();
      if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
      else if (wait < -${WINDOW_MS / 2}) { windows.push(null); continue; }
      const call = calls ? calls[kinds[w % kinds.length]] : floor;
      const end = performance.now() + (closes - Date.now());
      // The probe samples the processor time as it takes this post, before the first trip.
      handlers.vdProbe.postMessage("cpu:" + w + ":start");
      await call();
      const start = performance.now();
      let trips = 0;
      while (performance.now() < end) { await call(); trips++; }
      windows.push({ micros: ((performance.now() - start) * 1000) / trips, trips: trips + 1 });
      handlers.vdProbe.postMessage("cpu:" + w + ":end");
    }
    handlers.vdProbe.postMessage(JSON.stringify({ bench: "bridge", windows }));
  };
  run();
})();`;

interface BridgeResult {
  bench: "bridge";
  windows: ({ micros: number; trips: number } | null)[];
}

/** One window as measured: time per trip and processor time per trip, both processes. */
interface Measured {
  micros: number;
  cpuMicros: number;
}

function measuredWindows(report: ProbeReport): (Measured | null)[] {
  const result = report.page.find((p) => (p as BridgeResult).bench === "bridge") as BridgeResult;
  const sample = (text: string) => {
    const found = report.cpu.find((c) => c.text === text);
    return found ? found.uiNs + found.webNs : null;
  };
  return result.windows.map((window, w) => {
    const start = sample(`${w}:start`);
    const end = sample(`${w}:end`);
    if (!window || start === null || end === null) return null;
    return { micros: window.micros, cpuMicros: (end - start) / 1000 / window.trips };
  });
}

async function pairOfStarts(): Promise<{ bare: (Measured | null)[]; ours: (Measured | null)[] }> {
  // Both pages have started and settled well before the first window opens.
  const startAt = Date.now() + 12_000;
  const done = (r: { page: unknown[] }) => r.page.some((p) => (p as BridgeResult).bench === "bridge");
  const options = { script: script(startAt), done, timeoutMs: 120_000 };
  const [bare, ours] = await Promise.all([runProbed(barePath, ["1"], options), runProbed(programPath, [], options)]);
  return { bare: measuredWindows(bare), ours: measuredWindows(ours) };
}

it("measures bridge round trips against a bare web view's script-message reply", async () => {
  requireBenchBinaries();
  const loadBefore = loadAverage();
  const empty = () => new Map<Kind, number[]>(kinds.map((k) => [k, []]));
  const timeRatios = empty(), cpuRatios = empty(), oursMicros = empty(), oursCpu = empty();
  const bareMicros: number[] = [], bareCpu: number[] = [];
  for (let start = 0; start < STARTS; start++) {
    const { bare, ours } = await pairOfStarts();
    ours.forEach((measured, w) => {
      const floor = bare[w];
      if (!measured || !floor) return;
      const kind = kinds[w % kinds.length]!;
      timeRatios.get(kind)!.push(measured.micros / floor.micros);
      cpuRatios.get(kind)!.push(measured.cpuMicros / floor.cpuMicros);
      oursMicros.get(kind)!.push(measured.micros);
      oursCpu.get(kind)!.push(measured.cpuMicros);
      bareMicros.push(floor.micros);
      bareCpu.push(floor.cpuMicros);
    });
  }
  const spread = (all: number[]) => `${quartile(all, 0.25).toFixed(2)}–${quartile(all, 0.75).toFixed(2)}`;
  const lines = [
    `Bridge round trips, sequential, in ${WINDOW_MS} ms windows shared by both programs (${CYCLES} windows of each kind in each of ${STARTS} starts; load ${loadBefore} → ${loadAverage()}).`,
    `Time per round trip, and processor time per round trip of the program and its web process together (medians; ratios with their quartiles):`,
    `  ${"bare WebKitGTK script-message reply (baseline)".padEnd(66)} ${median(bareMicros).toFixed(1).padStart(7)} µs   ${median(bareCpu).toFixed(1).padStart(6)} µs processor`,
  ];
  for (const kind of kinds) {
    const time = timeRatios.get(kind)!, cpu = cpuRatios.get(kind)!;
    lines.push(
      `  ${KINDS[kind].padEnd(66)} ${median(oursMicros.get(kind)!).toFixed(1).padStart(7)} µs   ${median(oursCpu.get(kind)!).toFixed(1).padStart(6)} µs processor` +
        `   time ${median(time).toFixed(2)}x (${spread(time)})   processor ${median(cpu).toFixed(2)}x (${spread(cpu)})` +
        (kind === "unknown" ? `   goal ≤ ${GOAL}x` : ""),
    );
  }
  console.log(lines.join("\n"));
}, 1_800_000);

function quartile(values: number[], q: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? NaN;
}
