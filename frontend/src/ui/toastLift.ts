import { useEffect, type RefObject } from "react";

// Toasts sit 3rem above the window's bottom edge; a bar floating there (the rich editor's format
// bar) lifts them by its own height while it is shown, so neither covers the other.
const LIFT = "--toast-lift";

/** The `bottom` of a toast: above whatever floats at the bottom of the window. */
export const TOAST_BOTTOM = `calc(3rem + var(${LIFT}, 0px))`;
/** The stack's tallest: lifted, it still ends 3rem below the window's top edge (it scrolls beyond). */
export const TOAST_MAX_HEIGHT = `calc(100vh - 6rem - var(${LIFT}, 0px))`;

/** Lifts the toasts by the height of `bar` for as long as the calling component is mounted. */
export function useToastLift(bar: RefObject<HTMLElement | null>): void {
  useEffect(() => {
    const element = bar.current;
    if (!element) return;
    const root = document.documentElement.style;
    const apply = () => root.setProperty(LIFT, `${element.offsetHeight}px`);
    apply();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(apply);
    observer?.observe(element);
    return () => {
      observer?.disconnect();
      root.removeProperty(LIFT);
    };
  }, [bar]);
}
