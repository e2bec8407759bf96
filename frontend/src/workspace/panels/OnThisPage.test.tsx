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

  it("follows headings that reach the page after the list", async () => {
    const observed: string[] = [];
    vi.stubGlobal(
      "IntersectionObserver",
      class {
        observe(element: Element) {
          observed.push(element.id);
        }
        unobserve() {}
        disconnect() {}
      },
    );
    const page = document.createElement("main");
    page.innerHTML = '<h2 id="part-0">Part 0</h2>';
    document.body.append(page);
    render(<OnThisPage headings={headings(3)} scrollContainer={page} />);
    expect(observed).toEqual(["part-0"]);
    await act(async () => {
      const slice = document.createElement("div");
      slice.innerHTML = '<h2 id="part-1">Part 1</h2><h3 id="elsewhere">x</h3><h3 id="part-2">Part 2</h3>';
      page.append(slice);
    });
    await waitFor(() => expect(observed).toEqual(["part-0", "part-1", "part-2"]));
    page.remove();
  });
});
