// Helper workers for long pages: the renderer worker starts them (more of its own file) the first
// time a page is long enough to gain from them, and keeps them for the window.
import type { PieceRenderer } from "./pageRendering";
import type { FromHelper, RenderedPiece, ToHelper } from "./protocol";

/** Pages shorter than this are rendered by the renderer alone: a helper would not pay. */
export const HELPED_LENGTH = 48_000;

export const HELPER_NAME = "page-render-helper";

class HelperRenderer implements PieceRenderer {
  readonly capacity = 2;
  private job = 0;
  private readonly waiting = new Map<number, { resolve: (piece: RenderedPiece) => void; reject: (error: Error) => void }>();

  constructor(private readonly worker: Worker) {
    worker.onmessage = (event: MessageEvent<FromHelper>) => this.answer(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.dropAll(new Error(`a renderer helper failed: ${event.message}`));
    };
  }

  start(job: number, definitions: string): void {
    this.dropAll(new Error("a newer page"));
    this.job = job;
    this.post({ type: "job", job, definitions });
  }

  render(job: number, index: number, text: string): Promise<RenderedPiece> {
    if (job !== this.job) return Promise.reject(new Error("a newer page"));
    return new Promise((resolve, reject) => {
      this.waiting.set(index, { resolve, reject });
      this.post({ type: "piece", job, index, text });
    });
  }

  private post(message: ToHelper): void {
    this.worker.postMessage(message);
  }

  private answer(message: FromHelper): void {
    if (message.job !== this.job) return;
    if (message.type === "failed") {
      this.dropAll(new Error(message.message));
      return;
    }
    const waiter = this.waiting.get(message.piece.index);
    this.waiting.delete(message.piece.index);
    waiter?.resolve(message.piece);
  }

  private dropAll(error: Error): void {
    for (const waiter of this.waiting.values()) waiter.reject(error);
    this.waiting.clear();
  }
}

/**
 * The helpers for a page of `length` characters: none for a short page or where workers cannot
 * start workers; else up to three, leaving a core to the window and one to the renderer.
 */
export function helperPool(scriptUrl: string, cores: number): (length: number) => readonly PieceRenderer[] {
  let helpers: HelperRenderer[] | null = null;
  return (length) => {
    if (length < HELPED_LENGTH || typeof Worker === "undefined") return [];
    if (!helpers) {
      helpers = [];
      const count = Math.min(3, Math.max(0, cores - 2));
      try {
        for (let i = 0; i < count; i++) helpers.push(new HelperRenderer(new Worker(scriptUrl, { type: "module", name: HELPER_NAME })));
      } catch (error) {
        // The renderer renders every piece itself then.
        console.error("[reading view] no renderer helpers:", error);
      }
    }
    return helpers;
  };
}
