// How long real key events wait for the page's main thread while something runs in it, for the
// web-view benchmarks. xdotool presses and releases Shift in turn at a steady pace, from a little
// before the work to after it; the page notes when each key event reaches it. The events before
// and after the work meet an idle page: they say when each event would have arrived had nothing
// held the page, and an event's wait is how much later it came. The pace is a fast typist's, eight
// keys a second: the window takes in one key event at a time, and at 25 events a second those
// sent while a 2 MB page came in queued behind each other, each waiting longer than the last.
//
// Key events, not a timer: in this engine a timer that falls due can wait behind several other
// tasks, so a heartbeat of timers counts tasks back to back as one, where input gets in between.
import { spawn } from "node:child_process";
import type { WebDriver } from "selenium-webdriver";
import { inPageAsync } from "./harness";
import { median } from "./webviewProbe";

/** The time between two key events (a press or a release). */
const PACE_MS = 60;
/** Key events before the work starts, against an idle page (and as many after it). */
const LEAD_EVENTS = 8;

export interface KeyWaits {
  /** For each key event sent while the work ran, how much later than the pace it reached the page. */
  waits: number[];
}

/**
 * Runs `work` (which answers when, in page time, it started and ended) while keys are pressed
 * and released, for at most `longestMs` of work.
 */
export async function withKeyPresses<T extends { startedAt: number; endedAt: number }>(
  driver: WebDriver,
  longestMs: number,
  work: () => Promise<T>,
): Promise<T & KeyWaits> {
  await inPageAsync(
    driver,
    `window.__keyArrivals = [];
     window.__onBenchShift ??= (event) => { if (event.key === "Shift") window.__keyArrivals.push(performance.now()); };
     for (const type of ["keydown", "keyup"]) {
       window.removeEventListener(type, window.__onBenchShift, true);
       window.addEventListener(type, window.__onBenchShift, true);
     }`,
  );
  // An even count: the last event releases the key.
  const events = 2 * Math.ceil((2 * LEAD_EVENTS + longestMs / PACE_MS) / 2);
  const script = Array.from({ length: events }, (_, k) => [k % 2 === 0 ? "keydown" : "keyup", "shift", "sleep", String(PACE_MS / 1000)]).flat();
  const xdotool = spawn("xdotool", script, { env: process.env, stdio: "ignore" });
  const pressed = new Promise<number | null>((resolve) => xdotool.on("exit", resolve));
  await new Promise((settle) => setTimeout(settle, LEAD_EVENTS * PACE_MS));
  const result = await work();
  if ((await pressed) !== 0) throw new Error("xdotool failed");
  const arrivals = await inPageAsync<number[]>(
    driver,
    "for (const type of ['keydown', 'keyup']) window.removeEventListener(type, window.__onBenchShift, true); return window.__keyArrivals;",
  );
  if (arrivals.length !== events) throw new Error(`${events} key events were sent and ${arrivals.length} reached the page (is the window focused?)`);
  // The pace from the events before and after the work: each event's time less its share of the
  // nominal pace, the median of each group (one slow event in a group moves nothing).
  const lead = arrivals.slice(0, LEAD_EVENTS);
  const tail = arrivals.slice(-LEAD_EVENTS);
  if (tail[0]! < result.endedAt) throw new Error("the key events ran out before the work ended");
  const offsets = (times: number[], first: number) => median(times.map((at, k) => at - (first + k) * PACE_MS));
  const drift = (offsets(tail, events - LEAD_EVENTS) - offsets(lead, 0)) / (events - LEAD_EVENTS);
  const pace = PACE_MS + drift;
  const start = median(lead.map((at, k) => at - k * pace));
  const waits = arrivals.flatMap((at, index) => {
    const due = start + index * pace;
    return due >= result.startedAt && due <= result.endedAt ? [Math.max(0, at - due)] : [];
  });
  if (waits.length === 0) throw new Error("no key event was due while the work ran");
  return { ...result, waits };
}
