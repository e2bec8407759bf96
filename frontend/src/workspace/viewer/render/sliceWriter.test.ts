// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import type { Slice } from "./protocol";
import { SliceWriter, TURN_HTML } from "./sliceWriter";

const slice = (index: number, html: string, opensWithGap = false): Slice => ({
  type: "slice",
  job: 1,
  index,
  html,
  blocks: [],
  code: [],
  opensWithGap,
  estimatedHeight: 100,
});

/** Frames come only when the test draws one. */
function withFrames() {
  let waiting: FrameRequestCallback[] = [];
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) => waiting.push(callback));
  vi.stubGlobal("cancelAnimationFrame", () => {});
  // Turns end by their share of HTML here, not by the time this page takes to parse it.
  vi.spyOn(performance, "now").mockReturnValue(0);
  const turns = () => new Promise((resolve) => setTimeout(resolve, 5));
  const drawFrame = async () => {
    const due = waiting;
    waiting = [];
    for (const callback of due) callback(performance.now());
    await turns();
  };
  return { drawFrame, turns };
}

function writer() {
  const container = document.createElement("div");
  const writer = new SliceWriter(container);
  const done = vi.fn();
  writer.begin(false, { prepare: () => {}, shown: () => {}, removed: () => {}, done });
  return { container, writer, done };
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("SliceWriter", () => {
  it("puts a new page's first slice in alone, then a share of HTML a turn, each after the engine's next frame", async () => {
    const { drawFrame, turns } = withFrames();
    const { container, writer: w, done } = writer();
    const paragraph = `<p>${"x".repeat(TURN_HTML / 2 - 7)}</p>`;
    for (let i = 0; i < 5; i++) w.add(slice(i, paragraph));
    w.finish(5);
    await turns();
    expect(container.children).toHaveLength(1);
    await turns();
    expect(container.children).toHaveLength(1);
    await drawFrame();
    expect(container.children).toHaveLength(3);
    expect(done).not.toHaveBeenCalled();
    await drawFrame();
    expect(container.children).toHaveLength(5);
    // The end comes with the last slices: it waits for no frame of its own.
    expect(done).toHaveBeenCalledOnce();
    await drawFrame();

    // With no frame owed a slice goes in at once; one arriving right after a turn that took HTML
    // in waits for the frame too; a new page does not.
    w.add(slice(5, paragraph));
    await turns();
    expect(container.children).toHaveLength(6);
    w.add(slice(6, paragraph));
    await turns();
    expect(container.children).toHaveLength(6);
    await drawFrame();
    expect(container.children).toHaveLength(7);
    w.begin(false, { prepare: () => {}, shown: () => {}, removed: () => {}, done: () => {} });
    w.add(slice(0, "<p>other page</p>"));
    await turns();
    expect(container.textContent).toBe("other page");
  });

  it("marks the closing blocks of a slice whose next slice brings its own gap, and unmarks them when it no longer does", async () => {
    const { drawFrame } = withFrames();
    const { container, writer: w } = writer();
    w.add(slice(0, "<p>one</p><ul><li><p>a</p></li><li><p>b</p><p>last</p></li></ul>"));
    w.add(slice(1, "<h2>Next</h2>", true));
    await new Promise((resolve) => setTimeout(resolve, 5));
    await drawFrame();
    const ends = () => [...container.querySelectorAll(".doc-slice-end")].map((e) => e.tagName + ":" + e.textContent);
    expect(ends()).toEqual(["UL:ablast", "P:last"]);

    w.begin(true, { prepare: () => {}, shown: () => {}, removed: () => {}, done: () => {} });
    w.add(slice(0, "<p>one</p><ul><li><p>a</p></li><li><p>b</p><p>last</p></li></ul>"));
    w.add(slice(1, "<p>no gap of its own</p>"));
    await new Promise((resolve) => setTimeout(resolve, 120));
    expect(ends()).toEqual([]);
  });
});
