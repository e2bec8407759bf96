// @vitest-environment jsdom
import { waitFor } from "@testing-library/react";
import { describe, expect, it } from "vitest";
import { restoreScroll } from "./scrollRestore";

/** A scroll container whose content height the test sets. */
function column(contentHeight: number) {
  const element = document.createElement("main");
  const size = { content: contentHeight };
  Object.defineProperty(element, "clientHeight", { get: () => 500 });
  Object.defineProperty(element, "scrollHeight", { get: () => size.content });
  let top = 0;
  Object.defineProperty(element, "scrollTop", {
    get: () => top,
    set: (value: number) => {
      top = Math.max(0, Math.min(value, size.content - 500));
    },
  });
  document.body.append(element);
  return { element, size };
}

describe("putting a page's scroll offset back", () => {
  it("puts it back at once when the page is tall enough", () => {
    const { element } = column(5000);
    const restore = restoreScroll(element, 3000);
    expect(element.scrollTop).toBe(3000);
    expect(restore.pending()).toBe(false);
  });

  it("waits for the rest of the page to arrive", async () => {
    const { element, size } = column(900);
    const restore = restoreScroll(element, 3000);
    expect(element.scrollTop).toBe(0);
    expect(restore.pending()).toBe(true);
    size.content = 2000;
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(element.scrollTop).toBe(0);
    size.content = 4000;
    await waitFor(() => expect(element.scrollTop).toBe(3000));
    expect(restore.pending()).toBe(false);
  });

  it.each(["wheel", "keydown", "pointerdown"])("leaves the reader where they are after a %s", async (type) => {
    const { element, size } = column(900);
    const restore = restoreScroll(element, 3000);
    element.dispatchEvent(new Event(type));
    expect(restore.pending()).toBe(false);
    size.content = 4000;
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(element.scrollTop).toBe(0);
  });
});
