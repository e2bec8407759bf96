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

/** How long the renderer renders on before it lets its queued messages in. */
const WORK_STRETCH_MS = 8;

function runRenderer(): void {
  // Queued messages (a newer page, a cancel, a helper's piece) get in once the renderer has
  // worked for a few milliseconds. A message port would be a quicker way out, but in this engine
  // every port message is a trip through another process, which under load costs tens of
  // milliseconds a piece; a timer costs at most its minimum delay, paid once per stretch.
  let worked = performance.now();
  const pause = () => {
    if (performance.now() - worked < WORK_STRETCH_MS) return Promise.resolve();
    return new Promise<void>((resolve) =>
      setTimeout(() => {
        worked = performance.now();
        resolve();
      }, 0),
    );
  };
  const helpers = helperPool(scope.location.href, scope.navigator.hardwareConcurrency ?? 2);
  const rendering = new PageRendering((message) => scope.postMessage(message), pause, helpers);
  scope.onmessage = (event: MessageEvent<ToRenderer>) => rendering.receive(event.data);
}

if (scope.name === HELPER_NAME) runHelper();
else runRenderer();
