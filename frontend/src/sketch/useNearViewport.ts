// Whether an element has come near the viewport yet; once it has, it stays so.
import { useEffect, useState, type RefObject } from "react";

/** How far outside the viewport an element counts as near: about a screen ahead of scrolling. */
const NEAR = "900px 0px";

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
      { rootMargin: NEAR },
    );
    observer.observe(element);
    return () => observer.disconnect();
  }, [near, target]);
  return near;
}
