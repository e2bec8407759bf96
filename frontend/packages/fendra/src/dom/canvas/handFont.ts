// The handwriting face sketches are drawn in. The host page declares it (the program ships it
// with the sketch elements); drawing waits for it, since text fitting measures with whatever
// face is there at that moment, and a sketch drawn before it arrived is drawn once more after.
import { HAND_FONT } from "./fonts";

const PROBE = `16px ${HAND_FONT}`;
/** How long a first drawing waits for the face before it draws with the fallback. */
const LONGEST_WAIT_MS = 1500;

type FontSet = Pick<FontFaceSet, "load" | "check" | "addEventListener" | "removeEventListener">;

function fontSet(): FontSet | undefined {
  return typeof document !== "undefined" && document.fonts ? document.fonts : undefined;
}

let loading: Promise<void> | undefined;

/**
 * Resolves once the face has loaded, or when the wait is over. A load that finds no face (the
 * host has not declared it yet) is not remembered, so a later drawing asks again.
 */
export function handFontReady(): Promise<void> {
  const fonts = fontSet();
  if (!fonts || fonts.check(PROBE)) return Promise.resolve();
  if (!loading) {
    const attempt = fonts.load(PROBE).then(
      (faces) => {
        if (faces.length === 0 && loading === attempt) loading = undefined;
      },
      (error: unknown) => {
        // The sketch is still drawn, in the fallback face.
        console.error("fendra: the handwriting font did not load", error);
      },
    );
    loading = attempt;
  }
  const wait = loading;
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, LONGEST_WAIT_MS);
    void wait.then(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

/** Whether text drawn now is drawn in the handwriting face. */
export function handFontAvailable(): boolean {
  const fonts = fontSet();
  return !fonts || fonts.check(PROBE);
}

/**
 * Calls `redraw` once when the face arrives after a drawing made without it; nothing when it is
 * there already. Returns what cancels the call.
 */
export function redrawWhenHandFontArrives(redraw: () => void): () => void {
  const fonts = fontSet();
  if (!fonts || fonts.check(PROBE)) return () => {};
  const arrived = () => {
    if (!fonts.check(PROBE)) return;
    stop();
    redraw();
  };
  const stop = () => fonts.removeEventListener("loadingdone", arrived);
  fonts.addEventListener("loadingdone", arrived);
  return stop;
}
