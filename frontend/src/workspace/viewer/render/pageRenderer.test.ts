import { afterEach, describe, expect, it, vi } from "vitest";
import { LONGEST_IN_PAGE, WindowRenderer } from "./pageRenderer";
import type { FromRenderer, ToRenderer } from "./protocol";

/** Stands in for the renderer worker: keeps what it is sent and never answers by itself. */
class FakeWorker {
  static made: FakeWorker[] = [];
  posted: ToRenderer[] = [];
  terminated = false;
  onmessage: ((event: { data: FromRenderer }) => void) | null = null;
  onerror: ((event: { message: string; preventDefault(): void }) => void) | null = null;
  constructor() {
    FakeWorker.made.push(this);
  }
  postMessage(message: ToRenderer) {
    this.posted.push(message);
  }
  terminate() {
    this.terminated = true;
  }
}

const shortBody = "# Short\n\nA page of a few lines.\n";
const longBody = `# Long\n\n${"A paragraph of a long page, one of many. ".repeat(20)}\n\n`.repeat(Math.ceil(LONGEST_IN_PAGE / 800) + 1);

function rendererWithWorker() {
  FakeWorker.made = [];
  vi.stubGlobal("Worker", FakeWorker);
  vi.spyOn(console, "error").mockImplementation(() => {});
  const renderer = new WindowRenderer();
  const heard: FromRenderer[] = [];
  renderer.listen((message) => heard.push(message));
  const doneWith = (job: number) => vi.waitFor(() => expect(heard.some((m) => m.type === "done" && m.job === job)).toBe(true));
  return { renderer, heard, doneWith };
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe("where a page is rendered", () => {
  it("renders a short page in the page without starting a worker, and a long one in the worker with what follows it", async () => {
    const { renderer, heard, doneWith } = rendererWithWorker();
    renderer.post({ type: "render", job: 1, body: shortBody, conflicts: false });
    expect(renderer.where).toBe("page");
    await doneWith(1);
    expect(heard.some((m) => m.type === "slice" && m.job === 1 && m.html.includes("<h1"))).toBe(true);
    expect(FakeWorker.made).toHaveLength(0);

    renderer.post({ type: "cancel", job: 1 });
    renderer.post({ type: "render", job: 2, body: longBody, conflicts: false });
    renderer.post({ type: "highlight", job: 2, code: [] });
    renderer.post({ type: "cancel", job: 2 });
    renderer.post({ type: "render", job: 3, body: longBody, conflicts: false });
    expect(renderer.where).toBe("worker");
    expect(FakeWorker.made).toHaveLength(1);
    expect(FakeWorker.made[0]!.posted.map((m) => `${m.type} ${m.job}`)).toEqual(["render 2", "highlight 2", "cancel 2", "render 3"]);
    expect(heard.some((m) => m.job !== 1)).toBe(false);

    // A short page after a long one goes back to the page; the worker stays for the next long one.
    renderer.post({ type: "cancel", job: 3 });
    renderer.post({ type: "render", job: 4, body: shortBody, conflicts: false });
    expect(renderer.where).toBe("page");
    await doneWith(4);
    expect(FakeWorker.made[0]!.posted.map((m) => `${m.type} ${m.job}`).slice(-1)).toEqual(["cancel 3"]);
  });

  it("renders in the page what a worker that fails to start was given, and every long page after it", async () => {
    const { renderer, heard, doneWith } = rendererWithWorker();
    renderer.post({ type: "render", job: 1, body: longBody, conflicts: false });
    const worker = FakeWorker.made[0]!;
    worker.onerror?.({ message: "could not load", preventDefault() {} });
    expect(worker.terminated).toBe(true);
    expect(renderer.where).toBe("page");
    await doneWith(1);
    expect(heard.filter((m) => m.type === "slice" && m.job === 1).length).toBeGreaterThan(1);

    renderer.post({ type: "cancel", job: 1 });
    renderer.post({ type: "render", job: 2, body: longBody, conflicts: false });
    expect(renderer.where).toBe("page");
    await doneWith(2);
    expect(FakeWorker.made).toHaveLength(1);
  });
});
