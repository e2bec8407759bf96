// Runs the program as shipped (no --automation) or the bare WebKitGTK program with the web-view
// probe preloaded (native/bench/webview/probe.cpp), and reads what it reports: when the process
// started, when its first page load was asked for, each app-scheme request, the first bridge call
// and whatever an injected script posts. Times are CLOCK_MONOTONIC, the clock of
// process.hrtime, so they line up with the moment this side started the process.
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeHome, repoRoot, sessionEnvironment, waitFor } from "./harness";

export const barePath = join(repoRoot, "build/native/bench/bare-webview");
export const probePath = join(repoRoot, "build/native/bench/libwebview-probe.so");

export interface ProbeReport {
  /** Milliseconds after the process was started. */
  loadedMs: number;
  loadMs: number;
  firstRequestMs: number | null;
  firstCallMs: number | null;
  /** The first script messages of the pages: when each reached the UI process, and its text. */
  calls: { atMs: number; text: string }[];
  requests: { atMs: number; micros: number; path: string }[];
  /** The injected script's reports, parsed from JSON. */
  page: unknown[];
  /** Processor time (ns, all threads) of the program and of its web processes, sampled when the
   * injected script posted "cpu:<text>". */
  cpu: { text: string; uiNs: number; webNs: number }[];
}

export function requireBenchBinaries(): void {
  for (const path of [barePath, probePath])
    if (!existsSync(path)) throw new Error(`${path} is missing (make program builds it)`);
}

function parse(text: string, startedNs: bigint): ProbeReport {
  const ms = (ns: string) => Number(BigInt(ns) - startedNs) / 1e6;
  const report: ProbeReport = { loadedMs: NaN, loadMs: NaN, firstRequestMs: null, firstCallMs: null, calls: [], requests: [], page: [], cpu: [] };
  for (const line of text.split("\n")) {
    const [kind, at, ...rest] = line.split(" ");
    if (!kind || !at) continue;
    if (kind === "loaded") report.loadedMs = ms(at);
    else if (kind === "load" && Number.isNaN(report.loadMs)) report.loadMs = ms(at);
    else if (kind === "call") {
      report.calls.push({ atMs: ms(at), text: rest.join(" ") });
      report.firstCallMs ??= ms(at);
    }
    else if (kind === "request") {
      report.requests.push({ atMs: ms(at), micros: Number(rest[0]), path: rest.slice(1).join(" ") });
      report.firstRequestMs ??= ms(at) - Number(rest[0]) / 1000;
    } else if (kind === "cpu") {
      report.cpu.push({ uiNs: Number(rest[0]), webNs: Number(rest[1]), text: rest.slice(2).join(" ") });
    } else if (kind === "page") {
      try {
        report.page.push(JSON.parse(rest.join(" ")));
      } catch {
        report.page.push(rest.join(" "));
      }
    }
  }
  return report;
}

/**
 * Starts `binary` with the probe (and `script` injected into its pages, if given) in a fresh home,
 * waits until `done` accepts the report, ends the process and answers the report.
 */
export async function runProbed(
  binary: string,
  args: string[],
  options: { script?: string; done: (report: ProbeReport) => boolean; timeoutMs: number },
): Promise<ProbeReport> {
  const home = makeHome();
  const work = mkdtempSync(join(tmpdir(), "vd-probe-"));
  const out = join(work, "probe.out");
  const env: NodeJS.ProcessEnv = { ...sessionEnvironment(home), LD_PRELOAD: probePath, VD_PROBE_OUT: out };
  if (options.script !== undefined) {
    env.VD_PROBE_SCRIPT = join(work, "page.js");
    writeFileSync(env.VD_PROBE_SCRIPT, options.script);
  }
  writeFileSync(out, "");
  const startedNs = process.hrtime.bigint();
  const child = spawn(binary, args, { env, stdio: "ignore" });
  const read = () => parse(readFileSync(out, "utf8"), startedNs);
  try {
    return await waitFor(
      () => {
        if (child.exitCode !== null) throw new Error(`${binary} ended with ${child.exitCode}`);
        const report = read();
        return options.done(report) ? report : null;
      },
      `the probe's report from ${binary}`,
      options.timeoutMs,
      20,
    );
  } finally {
    const exit = new Promise<void>((resolve) => child.once("exit", () => resolve()));
    if (child.exitCode === null && child.signalCode === null) {
      child.kill("SIGTERM");
      await Promise.race([exit, new Promise((resolve) => setTimeout(resolve, 10_000))]);
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGKILL");
    }
    rmSync(work, { recursive: true, force: true });
    rmSync(home, { recursive: true, force: true });
  }
}

export const median = (values: number[]): number => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle]! : (sorted[middle - 1]! + sorted[middle]!) / 2;
};

/** The machine's load while a benchmark ran, for its printout. */
export function loadAverage(): string {
  try {
    return readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
  } catch {
    return "unknown";
  }
}
