// The reading view's renderer thread: Markdown into HTML slices and code highlighting, so a long
// page never holds the window's main thread.
import { PageRendering } from "./pageRendering";
import type { FromRenderer, ToRenderer } from "./protocol";

const scope = self as unknown as {
  postMessage(message: FromRenderer): void;
  onmessage: ((event: MessageEvent<ToRenderer>) => void) | null;
};

// A message to itself is the quickest way to let queued messages (a newer page, a cancel) in
// between two slices: timers would add their minimum delay to every slice.
const channel = new MessageChannel();
const waiting: (() => void)[] = [];
channel.port1.onmessage = () => waiting.shift()?.();
const pause = () =>
  new Promise<void>((resolve) => {
    waiting.push(resolve);
    channel.port2.postMessage(null);
  });

const rendering = new PageRendering((message) => scope.postMessage(message), pause);
scope.onmessage = (event) => rendering.receive(event.data);
