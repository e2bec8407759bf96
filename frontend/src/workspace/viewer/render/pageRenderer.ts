// The reading view's renderer, one per window. A long page is rendered in a worker loaded from
// the app's own files; a short one (most pages) in the page itself, in a few short turns: that
// takes a few milliseconds, and a window that never shows a long page never holds the worker's
// own script engine (several megabytes). Where a worker cannot start (it failed to load, or the
// page runs without workers, as the unit tests do), long pages are rendered in the page too,
// pausing between slices so input still gets through.
import { PageRendering } from "./pageRendering";
import type { FromRenderer, ToRenderer } from "./protocol";

/** The longest body (in characters) rendered in the page while a worker could take it. */
export const LONGEST_IN_PAGE = 24_000;

export type RendererPlace = "worker" | "page";

export interface PageRenderer {
  /** Where the last page asked for is rendered. */
  readonly where: RendererPlace;
  post(message: ToRenderer): void;
  /** Answers the function that stops listening. */
  listen(listener: (message: FromRenderer) => void): () => void;
}

export class WindowRenderer implements PageRenderer {
  where: RendererPlace = "page";
  private readonly listeners = new Set<(message: FromRenderer) => void>();
  private worker: Worker | null = null;
  private workerFailed = typeof Worker === "undefined";
  private inPage: PageRendering | null = null;
  private heardFromWorker = false;
  // Each job stays where its rendering began: its highlight requests and its cancel follow it
  // there (the page cancels every job it started).
  private readonly jobPlace = new Map<number, RendererPlace>();
  // What was sent to the worker since its last page began, to hand to the page's own renderer
  // should the worker fail to start.
  private sinceRender: ToRenderer[] = [];

  private startWorker(): Worker | null {
    if (this.worker || this.workerFailed) return this.worker;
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
        this.workerFailed = true;
        const handOver = this.sinceRender;
        this.sinceRender = [];
        this.where = "page";
        for (const message of handOver) {
          if (message.type === "cancel") this.jobPlace.delete(message.job);
          else this.jobPlace.set(message.job, "page");
          this.toPage(message);
        }
      };
      this.worker = worker;
    } catch (error) {
      console.error("[reading view] no renderer worker; rendering in the page:", error);
      this.workerFailed = true;
    }
    return this.worker;
  }

  private toPage(message: ToRenderer): void {
    this.inPage ??= new PageRendering(
      (answer) => queueMicrotask(() => this.deliver(answer)),
      () => new Promise((resolve) => setTimeout(resolve, 0)),
    );
    const rendering = this.inPage;
    queueMicrotask(() => rendering.receive(message));
  }

  private deliver(message: FromRenderer): void {
    for (const listener of this.listeners) listener(message);
  }

  post(message: ToRenderer): void {
    if (message.type === "render") {
      const worker = message.body.length > LONGEST_IN_PAGE ? this.startWorker() : null;
      this.where = worker ? "worker" : "page";
      this.jobPlace.set(message.job, this.where);
      if (worker) this.sinceRender = [];
    }
    const place = this.jobPlace.get(message.job);
    if (message.type === "cancel") this.jobPlace.delete(message.job);
    if (place === "worker" && this.worker) {
      if (!this.heardFromWorker) this.sinceRender.push(message);
      this.worker.postMessage(message);
    } else if (place === "page") this.toPage(message);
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
