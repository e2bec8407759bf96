// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { Dialog } from "./Dialog";
import { Toast, ToastStack } from "./Toast";
import { ToastQueue, toastDuration, type ToastKind, type ToastRecord } from "./toastRecord";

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

describe("the window's toast queue", () => {
  const messages = (queue: ToastQueue) => queue.getSnapshot().map((t) => t.message);

  it("keeps every toast, newest last, and replaces only an exact repeat", () => {
    const queue = new ToastQueue();
    queue.show("Saved index.md", "success");
    queue.show("Published abc1234", "success");
    queue.show("Commit message is empty.", "error");
    queue.show("Saved index.md", "success");
    queue.show("Saved index.md", "error");
    expect(messages(queue)).toEqual(["Published abc1234", "Commit message is empty.", "Saved index.md", "Saved index.md"]);
    const ids = queue.getSnapshot().map((t) => t.id);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it("lets a success of an operation replace its earlier toasts; a failure joins them", () => {
    const queue = new ToastQueue();
    queue.show("Pushed locally only — cloud is unreachable: Check your connection.", "error", { topic: "publish" });
    queue.show("Save failed: disk full", "error", { topic: "save:index.md" });
    queue.show("Pushed locally only — the cloud refused the push.", "error", { topic: "publish" });
    expect(queue.getSnapshot()).toHaveLength(3);
    queue.show("Published abc1234", "success", { topic: "publish" });
    queue.show("Saved 02-faq.md", "success", { topic: "save:02-faq.md" });
    expect(messages(queue)).toEqual(["Save failed: disk full", "Published abc1234", "Saved 02-faq.md"]);
  });

  it.each<[string, ToastKind, number | undefined, number]>([
    ["an info toast", "info", undefined, 3_000],
    ["a success toast", "success", undefined, 3_000],
    ["an error", "error", undefined, 0],
    ["an error with a duration of its own", "error", 5_000, 5_000],
  ])("%s stays for its kind's time unless it names its own", (_, kind, duration, expected) => {
    const queue = new ToastQueue();
    expect(toastDuration(queue.show("x", kind, { duration }))).toBe(expected);
  });

  it("shows them all at once, one below the other, each with its own timing, and drops each when it is gone", () => {
    const queue = new ToastQueue();
    render(<ToastStack queue={queue} />);
    act(() => {
      queue.show("Saved index.md", "success");
      queue.show("Pushed locally only — cloud is unreachable: Check your connection or try again in a moment.", "error", {
        detail: "fatal: unable to access 'http://127.0.0.1:9/x.git/': Couldn't connect to server",
      });
    });
    advance(40);
    const shownNow = screen.getAllByRole("status");
    expect(shownNow.map((el) => el.textContent)).toEqual([
      "Saved index.md",
      "Pushed locally only — cloud is unreachable: Check your connection or try again in a moment.fatal: unable to access 'http://127.0.0.1:9/x.git/': Couldn't connect to server",
    ]);
    // Both in the one stack, not laid over each other.
    expect(shownNow[0].parentElement).toBe(shownNow[1].parentElement);
    expect(shownNow[0].className).not.toContain("fixed");

    advance(3_000);
    advance(250);
    expect(messages(queue)).toEqual(["Pushed locally only — cloud is unreachable: Check your connection or try again in a moment."]);
    advance(60_000);
    expect(screen.getAllByRole("status")).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: "Dismiss" }));
    advance(200);
    expect(queue.getSnapshot()).toEqual([]);
    expect(screen.queryByRole("status")).toBeNull();
  });

  // A modal dialog leaves the rest of the window inert below its backdrop.
  it("moves into the dialog on top while one is open, the same toast with its timing, and back", () => {
    const queue = new ToastQueue();
    const view = render(<ToastStack queue={queue} />);
    const withDialog = (open: boolean) =>
      view.rerender(
        <>
          <ToastStack queue={queue} />
          {open && (
            <Dialog label="Publish" className="w-64" onDismiss={() => {}}>
              <button type="button">Publish</button>
            </Dialog>
          )}
        </>,
      );
    withDialog(true);
    act(() => void queue.show("Commit message is empty.", "error"));
    const toast = screen.getByRole("status");
    expect(toast.closest("dialog")).toBe(screen.getByRole("dialog"));
    advance(40);
    withDialog(false);
    expect(screen.getByRole("status")).toBe(toast);
    expect(toast.closest("dialog")).toBeNull();
    expect(toast.isConnected).toBe(true);
    expect(shown()).toBe(true);
  });
});
