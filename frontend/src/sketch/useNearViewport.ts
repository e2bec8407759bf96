// Whether an element has come near the visible part of its scrolling column yet; once it has, it
// stays so.
import { useEffect, useState, type RefObject } from "react";

/** How far outside the visible part an element counts as near: about a screen ahead of scrolling. */
const NEAR = "900px 0px";

/**
 * The element's nearest ancestor that scrolls. The margin of an observer applies to its root
 * only, so with the viewport as root the column that scrolls would still cut it off at its edge.
 */
function scrollingAncestor(element: Element): Element | null {
  for (let el = element.parentElement; el; el = el.parentElement) {
    const overflow = getComputedStyle(el).overflowY;
    if (overflow === "auto" || overflow === "scroll") return el;
  }
  return null;
}

export function useNearViewport(target: RefObject<Element | null>): boolean {
  const [near, setNear] = useState(() => typeof IntersectionObserver === "undefined");
  useEffect(() => {
    const element = target.current;
    if (near || !element) return;
    const observer = new IntersectionObserver(
      (entries) => {
        if (entries.some((e) => e.isIntersecting)) {
          observer.disconnect();
          setNear(true);
        }
      },
      { root: scrollingAncestor(element), rootMargin: NEAR },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [near, target]);
  return near;
}
