// WebKitGTK runs no animation frames for a web view whose window has never been shown, and the
// windows are created hidden; waiting for frames there would leave the window to the native
// 3-second reveal fallback. While the document is hidden nothing is painted anyway, so the action
// runs as soon as the current task is done. Not on a timer: the native side answers commands in
// the order they arrive, and a timer lets the start screen's git status reads (sent when the
// recents answer) get in ahead of showing the window.

/** Runs `action` once, two animation frames from now (at once while hidden); returns a cancel function. */
export function afterTwoFrames(action: () => void): () => void {
  let done = false;
  const frames: number[] = [];
  const once = () => {
    if (done) return;
    done = true;
    cancel();
    action();
  };
  const cancel = () => {
    frames.forEach((id) => cancelAnimationFrame(id));
  };
  frames.push(requestAnimationFrame(() => frames.push(requestAnimationFrame(once))));
  if (document.hidden) queueMicrotask(once);
  return () => {
    done = true;
    cancel();
  };
}
