// WebKitGTK runs no animation frames for a web view whose window has never been shown, and the
// windows are created hidden; waiting for frames there would leave the window to the native
// 3-second reveal fallback. While the document is hidden a short timer stands in for the frames.
const HIDDEN_FALLBACK_MS = 30;

/** Runs `action` once, two animation frames from now; returns a cancel function. */
export function afterTwoFrames(action: () => void): () => void {
  let done = false;
  const frames: number[] = [];
  let timer: ReturnType<typeof setTimeout> | undefined;
  const once = () => {
    if (done) return;
    done = true;
    cancel();
    action();
  };
  const cancel = () => {
    frames.forEach((id) => cancelAnimationFrame(id));
    if (timer !== undefined) clearTimeout(timer);
  };
  frames.push(requestAnimationFrame(() => frames.push(requestAnimationFrame(once))));
  if (document.hidden) timer = setTimeout(once, HIDDEN_FALLBACK_MS);
  return () => {
    done = true;
    cancel();
  };
}
