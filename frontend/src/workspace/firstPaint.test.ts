import { describe, expect, it } from "vitest";
import { createFirstPaintGate, FIRST_PAINT_BOUND_MS } from "./firstPaint";

type Step = ["ready", boolean, boolean] | ["drawn"] | ["wait", number];

function run(steps: Step[]): number[] {
  let now = 0;
  const shownAt: number[] = [];
  const timers = new Map<number, { at: number; run: () => void }>();
  let nextId = 1;
  const gate = createFirstPaintGate(() => shownAt.push(now), {
    set: (action, ms) => {
      timers.set(nextId, { at: now + ms, run: action });
      return nextId++;
    },
    clear: (id) => void timers.delete(id as number),
  });
  for (const step of steps) {
    if (step[0] === "ready") gate.setReady(step[1], step[2]);
    else if (step[0] === "drawn") gate.pageDrawn();
    else {
      const until = now + step[1];
      for (const [id, timer] of [...timers].sort((a, b) => a[1].at - b[1].at)) {
        if (timer.at > until) continue;
        now = timer.at;
        timers.delete(id);
        timer.run();
      }
      now = until;
    }
  }
  return shownAt;
}

describe("when a project window shows itself", () => {
  it.each<[string, Step[], number[]]>([
    ["not before the page list has arrived", [["ready", false, true], ["wait", 5000]], []],
    ["at once when no page is selected", [["ready", true, false]], [0]],
    ["when the selected page has drawn, not when its text was read", [["ready", true, true], ["wait", 300], ["drawn"]], [300]],
    ["a view drawn before the text counts once the text is there", [["drawn"], ["wait", 50], ["ready", true, true]], [50]],
    ["after the bound when the view never draws", [["ready", true, true], ["wait", 5000]], [FIRST_PAINT_BOUND_MS]],
    ["once only", [["ready", true, true], ["drawn"], ["wait", 5000], ["drawn"], ["ready", true, false]], [0]],
  ])("%s", (_name, steps, shown) => {
    expect(run(steps)).toEqual(shown);
  });
});
