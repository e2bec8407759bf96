// Key-press-to-frame measurement for the web-view benchmarks: real key presses through xdotool,
// and for each the time from its keydown to the next animation frame.
import { spawnSync } from "node:child_process";
import type { WebDriver } from "selenium-webdriver";
import { inPageAsync, waitFor } from "./harness";

/** Records, for every key press from now on, the time to the next animation frame. */
export async function startRecording(driver: WebDriver): Promise<void> {
  await inPageAsync(
    driver,
    `window.__frames = [];
     window.__onBenchKey ??= () => {
       const start = performance.now();
       requestAnimationFrame(() => window.__frames.push(performance.now() - start));
     };
     window.removeEventListener("keydown", window.__onBenchKey, true);
     window.addEventListener("keydown", window.__onBenchKey, true);`,
  );
}

/** Types `count` keys with real key presses and answers their key-to-frame times. */
export async function typeKeys(driver: WebDriver, count: number): Promise<number[]> {
  const typed = spawnSync("xdotool", ["type", "--delay", "40", "x".repeat(count)], { env: process.env });
  if (typed.status !== 0) throw new Error("xdotool failed");
  return waitFor(
    () => inPageAsync<number[] | null>(driver, `return window.__frames.length >= ${count} ? window.__frames : null;`),
    "every key to be painted",
    60_000,
  ) as Promise<number[]>;
}

export function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))]!;
}
