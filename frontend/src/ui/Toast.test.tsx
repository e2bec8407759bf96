// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Toast } from "./Toast";
import type { ToastRecord } from "./toastRecord";

beforeEach(() => {
  vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "Date"] });
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const shown = () => screen.getByRole("status").className.includes("opacity-100");

function mount(toast: ToastRecord) {
  const onRemove = vi.fn();
  const view = render(<Toast toast={toast} onRemove={onRemove} />);
  return { onRemove, rerender: (next: ToastRecord) => view.rerender(<Toast toast={next} onRemove={onRemove} />) };
}

const advance = (ms: number) => act(() => void vi.advanceTimersByTime(ms));

describe("Toast timing", () => {
  it("fades in after two animation frames", () => {
    mount({ id: 1, message: "Saved", kind: "success" });
    expect(shown()).toBe(false);
    advance(40);
    expect(shown()).toBe(true);
  });

  it.each([
    ["the default duration", undefined, 3_000],
    ["its own duration", 1_000, 1_000],
  ])("hides after %s and asks for removal 250 ms later", (_, duration, hideAt) => {
    const { onRemove } = mount({ id: 1, message: "Saved", kind: "info", duration });
    advance(hideAt - 1);
    expect(shown()).toBe(true);
    advance(1);
    expect(shown()).toBe(false);
    advance(249);
    expect(onRemove).not.toHaveBeenCalled();
    advance(1);
    expect(onRemove).toHaveBeenCalledTimes(1);
  });

  it.each([0, -1])("stays until dismissed with duration %i", (duration) => {
    const { onRemove } = mount({ id: 1, message: "Push failed", kind: "error", duration });
    advance(60_000);
    expect(shown()).toBe(true);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    expect(shown()).toBe(false);
    advance(199);
    expect(onRemove).not.toHaveBeenCalled();
    advance(1);
    expect(onRemove).toHaveBeenCalledTimes(1);
  });

  it("is not held up by an owner that re-renders while it fades out", () => {
    const first = vi.fn();
    const view = render(<Toast toast={{ id: 1, message: "Saved", kind: "info" }} onRemove={first} />);
    advance(3_000);
    const second = vi.fn();
    advance(200);
    view.rerender(<Toast toast={{ id: 1, message: "Saved", kind: "info" }} onRemove={second} />);
    advance(50);
    expect(second).toHaveBeenCalledTimes(1);
    expect(first).not.toHaveBeenCalled();
  });

  it("restarts the timing for a new record with the same text", () => {
    const { onRemove, rerender } = mount({ id: 1, message: "Saved", kind: "success" });
    advance(2_500);
    rerender({ id: 2, message: "Saved", kind: "success" });
    advance(2_500);
    expect(shown()).toBe(true);
    advance(500);
    expect(shown()).toBe(false);
    advance(250);
    expect(onRemove).toHaveBeenCalledTimes(1);
  });
});
