import { describe, expect, it } from "vitest";
import { REPORT_QUIET_MS, TextReporter } from "./textReporter";

type Step = ["type", number] | ["wait", number] | ["flush"] | ["draft", boolean];

/** Runs the steps with a fake clock; answers the times of the reports. */
function run(steps: Step[]): number[] {
  let now = 0;
  const reports: number[] = [];
  let hasDraft = false;
  const timers = new Map<number, { at: number; run: () => void }>();
  let id = 0;
  const reporter = new TextReporter(
    () => "text",
    () => {
      reports.push(now);
      hasDraft = true;
    },
    {
      set: (action, ms) => (timers.set(++id, { at: now + ms, run: action }), id),
      clear: (t) => void timers.delete(t as number),
    },
  );
  const advance = (ms: number) => {
    const until = now + ms;
    for (;;) {
      const next = [...timers].sort((a, b) => a[1].at - b[1].at).find(([, t]) => t.at <= until);
      if (!next) break;
      timers.delete(next[0]);
      now = next[1].at;
      next[1].run();
    }
    now = until;
  };
  for (const step of steps) {
    if (step[0] === "type") {
      for (let i = 0; i < step[1]; i++) {
        reporter.changed(hasDraft);
        advance(40);
      }
    } else if (step[0] === "wait") advance(step[1]);
    else if (step[0] === "draft") hasDraft = step[1];
    else reporter.flush();
  }
  return reports;
}

describe("when the editor's text reaches the workspace", () => {
  it.each<[string, Step[], number[]]>([
    ["the first key at once (the draft mark), the rest when typing pauses", [["type", 5], ["wait", 2000]], [0, 160 + REPORT_QUIET_MS]],
    ["slow typing on a page with a draft waits for the pause", [["draft", true], ["type", 1], ["wait", 500], ["type", 1], ["wait", 500], ["type", 1], ["wait", 2000]], [1080 + REPORT_QUIET_MS]],
    ["a long burst: once at its start, once at its end", [["type", 100], ["wait", 2000]], [0, 3960 + REPORT_QUIET_MS]],
    ["a page whose draft went (typed back to the saved text) reports at once again", [["type", 2], ["wait", 2000], ["draft", false], ["type", 1]], [0, 40 + REPORT_QUIET_MS, 2080]],
    ["a flush reports what is waiting, once", [["draft", true], ["type", 3], ["flush"], ["flush"], ["wait", 2000]], [120]],
    ["nothing waiting, nothing to flush", [["flush"], ["wait", 2000]], []],
  ])("%s", (_name, steps, reports) => {
    expect(run(steps)).toEqual(reports);
  });
});
