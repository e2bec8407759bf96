// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { afterTwoFrames } from "./afterFrames";

function setHidden(hidden: boolean) {
  Object.defineProperty(document, "hidden", { configurable: true, get: () => hidden });
}

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"] }));
afterEach(() => {
  vi.useRealTimers();
  setHidden(false);
});

describe("afterTwoFrames", () => {
  it("runs after the second animation frame of a visible page", () => {
    const action = vi.fn();
    afterTwoFrames(action);
    vi.advanceTimersToNextFrame();
    expect(action).not.toHaveBeenCalled();
    vi.advanceTimersToNextFrame();
    expect(action).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1_000);
    expect(action).toHaveBeenCalledTimes(1);
  });

  it("does not wait for frames that a never-shown window never runs", async () => {
    setHidden(true);
    const frames = vi.spyOn(window, "requestAnimationFrame").mockImplementation(() => 1);
    const action = vi.fn();
    const timer = vi.fn();
    afterTwoFrames(action);
    setTimeout(timer, 0);
    await Promise.resolve();
    // Before any task that is already queued, such as the answer of a command sent earlier.
    expect(action).toHaveBeenCalledTimes(1);
    expect(timer).not.toHaveBeenCalled();
    frames.mockRestore();
  });

  it("runs once when the frames come as well", async () => {
    setHidden(true);
    const action = vi.fn();
    afterTwoFrames(action);
    await Promise.resolve();
    vi.advanceTimersByTime(1_000);
    expect(action).toHaveBeenCalledTimes(1);
  });

  it("runs nothing once cancelled", async () => {
    setHidden(true);
    const action = vi.fn();
    afterTwoFrames(action)();
    await Promise.resolve();
    vi.advanceTimersByTime(1_000);
    expect(action).not.toHaveBeenCalled();
  });
});
