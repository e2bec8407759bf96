// IntersectionObservers a test reports to by hand (jsdom has none).
import { vi } from "vitest";

export interface StubObserver {
  margin: string;
  report: (entries: { target: Element; isIntersecting: boolean }[]) => void;
  watched: Set<Element>;
}

/** Stubs the global IntersectionObserver; answers the observers made from then on. */
export function stubObservers(): StubObserver[] {
  const observers: StubObserver[] = [];
  vi.stubGlobal(
    "IntersectionObserver",
    class {
      private readonly own;
      constructor(report: StubObserver["report"], options: { rootMargin: string }) {
        this.own = { margin: options.rootMargin, report, watched: new Set<Element>() };
        observers.push(this.own);
      }
      observe(element: Element) {
        this.own.watched.add(element);
      }
      unobserve(element: Element) {
        this.own.watched.delete(element);
      }
      disconnect() {
        this.own.watched.clear();
      }
    },
  );
  return observers;
}
