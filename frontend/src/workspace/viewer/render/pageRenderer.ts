// The reading view's renderer, one per window: a worker loaded from the app's own files. Where a
// worker cannot start (it failed to load, or the page runs without workers, as the unit tests
// do), the same rendering runs in the page, pausing between slices so input still gets through.
import { PageRendering } from "./pageRendering";
import type { FromRenderer, ToRenderer } from "./protocol";

export interface PageRenderer {
  /** Where the rendering runs. */
  readonly where: "worker" | "page";
  post(message: ToRenderer): void;
  /** Answers the function that stops listening. */
  listen(listener: (message: FromRenderer) => void): () => void;
}

class WindowRenderer implements PageRenderer {
  where: "worker" | "page" = "page";
  private readonly listeners = new Set<(message: FromRenderer) => void>();
  private worker: Worker | null = null;
  private inPage: PageRendering | null = null;
  private heardFromWorker = false;
  // What was sent since the last page began, to hand to the page's own renderer should the
  // worker fail to start.
  private sinceRender: ToRenderer[] = [];

  constructor() {
    if (typeof Worker === "undefined") {
      this.startInPage();
      return;
    }
    try {
      const worker = new Worker(new URL("./pageRender.worker.ts", import.meta.url), { type: "module" });
      worker.onmessage = (event: MessageEvent<FromRenderer>) => {
        this.heardFromWorker = true;
        this.deliver(event.data);
      };
      worker.onerror = (event) => {
        if (this.heardFromWorker) {
          // The job in hand reports its own failures; this is the worker's, for the console.
          console.error("[reading view] renderer:", event.message);
          return;
        }
        console.error("[reading view] the renderer worker did not start; rendering in the page:", event.message);
        event.preventDefault();
        worker.terminate();
        this.worker = null;
        this.startInPage();
        for (const message of this.sinceRender) this.post(message);
      };
      this.worker = worker;
      this.where = "worker";
    } catch (error) {
      console.error("[reading view] no renderer worker; rendering in the page:", error);
      this.startInPage();
    }
  }

  private startInPage(): void {
    this.where = "page";
    this.inPage = new PageRendering(
      (message) => queueMicrotask(() => this.deliver(message)),
      () => new Promise((resolve) => setTimeout(resolve, 0)),
    );
  }

  private deliver(message: FromRenderer): void {
    for (const listener of this.listeners) listener(message);
  }

  post(message: ToRenderer): void {
    if (message.type === "render") this.sinceRender = [];
    this.sinceRender.push(message);
    if (this.worker) this.worker.postMessage(message);
    else queueMicrotask(() => this.inPage?.receive(message));
  }

  listen(listener: (message: FromRenderer) => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }
}

let shared: WindowRenderer | null = null;

export function pageRenderer(): PageRenderer {
  shared ??= new WindowRenderer();
  return shared;
}

let lastJob = 0;

/** A number no earlier rendering of this window had. */
export function nextJob(): number {
  return ++lastJob;
}
