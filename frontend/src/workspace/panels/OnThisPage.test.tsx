// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { stubObservers } from "../../test/intersectionObservers";
import { HEADINGS_PER_RUN as RUN, OnThisPage } from "./OnThisPage";

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const headings = (n: number) => Array.from({ length: n }, (_, i) => ({ text: `Part ${i}`, slug: `part-${i}`, level: 2 }));

describe("OnThisPage", () => {
  it("draws a long list's runs as they come near the view, each holding its height until then", async () => {
    const observers = stubObservers();
    const { container, rerender } = render(<OnThisPage headings={headings(5 * RUN)} scrollContainer={null} />);
    const entries = () => container.querySelectorAll("button").length;
    const runs = observers.find((o) => o.margin === "1000px 0px")!;
    const list = (run: number) => container.querySelector<HTMLElement>(`ul[data-run="${run}"]`)!;
    expect(entries()).toBe(RUN);
    expect([1, 2, 3, 4].map((run) => list(run).style.height)).toEqual(Array(4).fill(`${RUN * 30}px`));
    expect([...runs.watched].map((e) => (e as HTMLElement).dataset.run)).toEqual(["1", "2", "3", "4"]);

    await act(() => runs.report([{ target: list(3), isIntersecting: true }, { target: list(4), isIntersecting: false }]));
    expect(entries()).toBe(2 * RUN);
    expect(list(3).querySelectorAll("li")).toHaveLength(RUN);
    expect(list(3).style.height).toBe("");
    expect([...runs.watched].map((e) => (e as HTMLElement).dataset.run)).toEqual(["1", "2", "4"]);

    // Another page starts again from its first run.
    rerender(<OnThisPage headings={headings(5 * RUN).map((h) => ({ ...h, slug: `${h.slug}-b` }))} scrollContainer={null} />);
    await waitFor(() => expect(entries()).toBe(RUN));
  });

  it("draws every run where nothing can watch them", () => {
    const { container } = render(<OnThisPage headings={headings(1000)} scrollContainer={null} />);
    expect(container.querySelectorAll("button")).toHaveLength(1000);
  });

  it("watches the headings of a part of the page only while that part is near the view", async () => {
    // One observer for the parts (slices) near the view, one for the headings in them.
    const observers = stubObservers();
    const page = document.createElement("main");
    page.innerHTML = '<div id="first"><h2 id="part-0">Part 0</h2></div>';
    document.body.append(page);
    render(<OnThisPage headings={headings(3)} scrollContainer={page} />);
    const parts = observers.find((o) => o.margin === "100% 0px")!;
    const watchedHeadings = () => [...observers.find((o) => o.margin === "0px 0px -70% 0px")!.watched].map((e) => e.id).sort();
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
