// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { OnThisPage } from "./OnThisPage";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const headings = (n: number) => Array.from({ length: n }, (_, i) => ({ text: `Part ${i}`, slug: `part-${i}`, level: 2 }));

describe("OnThisPage", () => {
  it("draws a long list a run at a time, then all of it", async () => {
    const { container } = render(<OnThisPage headings={headings(1000)} scrollContainer={null} />);
    const entries = () => container.querySelectorAll("button").length;
    expect(entries()).toBeLessThan(1000);
    expect(entries()).toBeGreaterThan(0);
    await waitFor(() => expect(entries()).toBe(1000), { timeout: 15_000 });
  });

  it("watches the headings of a part of the page only while that part is near the view", async () => {
    // Two observers: one for the parts (slices) near the view, one for the headings in them.
    const observers: { margin: string; report: (entries: unknown[]) => void; watched: Set<Element> }[] = [];
    vi.stubGlobal(
      "IntersectionObserver",
      class {
        private readonly own;
        constructor(report: (entries: unknown[]) => void, options: { rootMargin: string }) {
          this.own = { margin: options.rootMargin, report, watched: new Set<Element>() };
          observers.push(this.own);
        }
        observe(element: Element) {
          this.own.watched.add(element);
        }
        unobserve(element: Element) {
          this.own.watched.delete(element);
        }
        disconnect() {
          this.own.watched.clear();
        }
      },
    );
    const page = document.createElement("main");
    page.innerHTML = '<div id="first"><h2 id="part-0">Part 0</h2></div>';
    document.body.append(page);
    render(<OnThisPage headings={headings(3)} scrollContainer={page} />);
    const parts = observers.find((o) => o.margin === "100% 0px")!;
    const watchedHeadings = () => [...observers.find((o) => o !== parts)!.watched].map((e) => e.id).sort();
    const near = (element: Element, isIntersecting: boolean) => act(() => parts.report([{ target: element, isIntersecting }]));
    expect([...parts.watched].map((e) => e.id)).toEqual(["first"]);
    expect(watchedHeadings()).toEqual([]);
    await near(page.querySelector("#first")!, true);
    expect(watchedHeadings()).toEqual(["part-0"]);

    const slice = document.createElement("div");
    await act(async () => {
      slice.innerHTML = '<h2 id="part-1">Part 1</h2><h3 id="elsewhere">x</h3><h3 id="part-2">Part 2</h3>';
      page.append(slice);
    });
    await waitFor(() => expect(parts.watched.has(slice)).toBe(true));
    expect(watchedHeadings()).toEqual(["part-0"]);
    await near(slice, true);
    expect(watchedHeadings()).toEqual(["part-0", "part-1", "part-2"]);
    await near(page.querySelector("#first")!, false);
    expect(watchedHeadings()).toEqual(["part-1", "part-2"]);
    await act(async () => slice.remove());
    await waitFor(() => expect(watchedHeadings()).toEqual([]));
    expect(parts.watched.has(slice)).toBe(false);
    page.remove();
  });
});
