import { useEffect, useRef, type RefObject } from "react";

/**
 * Calls `onDismiss` on Escape or a mouse press outside `ref` while `active`. The handler is read
 * through a ref, so a new callback on each render does not re-register the listeners.
 */
export function useDismiss(ref: RefObject<HTMLElement | null>, active: boolean, onDismiss: () => void, outside = true) {
  const latest = useRef(onDismiss);
  latest.current = onDismiss;
  useEffect(() => {
    if (!active) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") latest.current();
    };
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (ref.current && target && !ref.current.contains(target)) latest.current();
    };
    window.addEventListener("keydown", onKey);
    if (outside) window.addEventListener("mousedown", onPress);
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("mousedown", onPress);
    };
  }, [ref, active, outside]);
}
