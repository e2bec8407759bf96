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

/** The baseline of the typing benchmarks: `count` keys typed into a plain text box of the window. */
export async function typeIntoPlainTextBox(driver: WebDriver, count: number): Promise<number[]> {
  await inPageAsync(
    driver,
    `const box = document.createElement("textarea");
     box.id = "bench-box";
     box.style.cssText = "position:fixed;top:0;left:0;width:200px;height:40px;z-index:9999";
     document.body.appendChild(box);
     box.focus();`,
  );
  // The window's very first key press waits on the engine's own first-key set-up; that wait is
  // nobody's typing cost, so a few keys go first, unrecorded.
  spawnSync("xdotool", ["type", "--delay", "40", "xxxxx"], { env: process.env });
  await new Promise((settle) => setTimeout(settle, 1000));
  await inPageAsync(driver, "document.getElementById('bench-box').value = '';");
  await startRecording(driver);
  const times = await typeKeys(driver, count);
  await inPageAsync(driver, "document.getElementById('bench-box').remove();");
  return times;
}

export function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))]!;
}
