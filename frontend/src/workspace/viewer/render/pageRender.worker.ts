// The reading view's renderer thread: Markdown into HTML slices and code highlighting, so a long
// page never holds the window's main thread. The same file runs as the renderer's helpers, which
// render pieces of a long page for it.
import { HELPER_NAME, helperPool } from "./helperPool";
import { PageRendering } from "./pageRendering";
import { PieceHtml } from "./pieceHtml";
import type { FromHelper, FromRenderer, ToHelper, ToRenderer } from "./protocol";

const scope = self as unknown as {
  name: string;
  location: { href: string };
  navigator: { hardwareConcurrency?: number };
  postMessage(message: FromRenderer | FromHelper): void;
  onmessage: ((event: MessageEvent<ToRenderer & ToHelper>) => void) | null;
};

function runHelper(): void {
  let job: { id: number; html: PieceHtml } | null = null;
  scope.onmessage = ({ data }: MessageEvent<ToHelper>) => {
    if (data.type === "job") {
      job = { id: data.job, html: new PieceHtml(data.definitions) };
      return;
    }
    // A piece of a page that is no longer wanted is not worth rendering; nobody waits for it.
    if (!job || job.id !== data.job) return;
    try {
      scope.postMessage({ type: "piece", job: data.job, piece: job.html.markdownPiece(data.index, data.text) });
    } catch (error) {
      scope.postMessage({ type: "failed", job: data.job, message: error instanceof Error ? error.message : String(error) });
    }
  };
}

function runRenderer(): void {
  // A message to itself is the quickest way to let queued messages (a newer page, a cancel) in
  // between two pieces: timers would add their minimum delay to every piece.
  const channel = new MessageChannel();
  const waiting: (() => void)[] = [];
  channel.port1.onmessage = () => waiting.shift()?.();
  const pause = () =>
    new Promise<void>((resolve) => {
      waiting.push(resolve);
      channel.port2.postMessage(null);
    });
  const helpers = helperPool(scope.location.href, scope.navigator.hardwareConcurrency ?? 2);
  const rendering = new PageRendering((message) => scope.postMessage(message), pause, helpers);
  scope.onmessage = (event: MessageEvent<ToRenderer>) => rendering.receive(event.data);
}

if (scope.name === HELPER_NAME) runHelper();
else runRenderer();
