import { useCallback, useEffect, useRef, useState } from "react";
import { EVENTS, listenEvent, subscription } from "../native/events";

/** A window that never reports ready (it failed to load) stops showing as opening after this. */
export const OPENING_MARK_MS = 5_000;

interface Mark {
  path: string;
  /** Each setting is a new mark, so opening the same folder again restarts the timer. */
  seq: number;
}

/** The folder whose window is being opened; cleared by its ready event or after 5 seconds. */
export function useOpeningMark() {
  const [mark, setMark] = useState<Mark | null>(null);
  const seq = useRef(0);

  const setOpening = useCallback((path: string | null) => {
    setMark(path === null ? null : { path, seq: ++seq.current });
  }, []);

  useEffect(
    () =>
      subscription(() =>
        listenEvent(EVENTS.projectWindowReady, ({ path }) =>
          setMark((current) => (current !== null && current.path === path ? null : current)),
        ),
      ),
    [],
  );

  useEffect(() => {
    if (mark === null) return;
    const timer = setTimeout(() => setMark(null), OPENING_MARK_MS);
    return () => clearTimeout(timer);
  }, [mark]);

  return [mark?.path ?? null, setOpening] as const;
}
