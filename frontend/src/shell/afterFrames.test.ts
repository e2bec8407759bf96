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

  it("does not wait for frames that a never-shown window never runs", () => {
    setHidden(true);
    const frames = vi.spyOn(window, "requestAnimationFrame").mockImplementation(() => 1);
    const action = vi.fn();
    afterTwoFrames(action);
    vi.advanceTimersByTime(100);
    expect(action).toHaveBeenCalledTimes(1);
    frames.mockRestore();
  });

  it("runs once when both the frames and the fallback come", () => {
    setHidden(true);
    const action = vi.fn();
    afterTwoFrames(action);
    vi.advanceTimersByTime(1_000);
    expect(action).toHaveBeenCalledTimes(1);
  });

  it("runs nothing once cancelled", () => {
    setHidden(true);
    const action = vi.fn();
    afterTwoFrames(action)();
    vi.advanceTimersByTime(1_000);
    expect(action).not.toHaveBeenCalled();
  });
});
