// The reading view's renderer thread: Markdown into HTML slices and code highlighting, so a long
// page never holds the window's main thread.
import { PageRendering } from "./pageRendering";
import type { FromRenderer, ToRenderer } from "./protocol";

const scope = self as unknown as {
  postMessage(message: FromRenderer): void;
  onmessage: ((event: MessageEvent<ToRenderer>) => void) | null;
};

/** How long the renderer renders on before it lets its queued messages in. */
const WORK_STRETCH_MS = 8;

function runRenderer(): void {
  // Queued messages (a newer page, a cancel, a highlight request) get in once the renderer has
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
  const rendering = new PageRendering((message) => scope.postMessage(message), pause);
  scope.onmessage = (event: MessageEvent<ToRenderer>) => rendering.receive(event.data);
}

runRenderer();
