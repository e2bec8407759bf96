// Which React components of the window rendered, in the real (production) build, without any hook
// of React's own: the page's fiber tree is walked before and after a change, and a component
// whose props or hook state are new objects has rendered (a component React skipped keeps both).
// Names are minified in the build, so each component is placed by the DOM it draws: the region
// of the window (header, tree, tree row, middle column, panels, status bar) that holds it.
import type { WebDriver } from "selenium-webdriver";
import { inPageAsync } from "./harness";

export type RegionCounts = Record<string, number>;

const PROBE = `
window.__renderProbe ??= (() => {
  const container = document.getElementById("root");
  const key = Object.keys(container).find((k) => k.startsWith("__reactContainer$"));
  const fiberRoot = container[key].stateNode;
  // Function, class, forwardRef and simple memo components; host elements are 5.
  const COMPONENT = new Set([0, 1, 11, 15]);
  const HOST = 5;
  const REGIONS = [
    ["tree row", '[role="treeitem"]'],
    ["tree", 'nav[aria-label="Docs"]'],
    ["header", "header"],
    ["status bar", "footer"],
    ["dialog", '[role="dialog"]'],
    ["middle column (editor)", "main"],
    ["aside", "aside"],
  ];
  const asideName = (aside) => (aside === document.querySelector("aside") ? "sidebar" : "right panel");
  const named = (name, element) => (name === "aside" ? asideName(element) : name);
  const regionOf = (element, own) => {
    for (let at = element; at && at !== document.body; at = at.parentElement) {
      for (const [name, selector] of REGIONS) if (at.matches(selector)) return named(name, at);
    }
    if (!own || !element) return "window";
    // A box around one region only (the status bar's box around its footer) belongs to it.
    const inside = new Set();
    for (const [name, selector] of REGIONS) {
      const found = element.querySelector(selector);
      if (found) inside.add(named(name, found));
    }
    return inside.size === 1 ? [...inside][0] : "window";
  };
  const firstHost = (fiber) => {
    for (let child = fiber.child; child; child = child.sibling) {
      if (child.tag === HOST) return child.stateNode;
      const found = firstHost(child);
      if (found) return found;
    }
    return null;
  };
  const hostAbove = (fiber) => {
    for (let up = fiber.return; up; up = up.return) if (up.tag === HOST) return up.stateNode;
    return null;
  };
  const components = (visit) => {
    const stack = [fiberRoot.current];
    while (stack.length > 0) {
      const fiber = stack.pop();
      if (COMPONENT.has(fiber.tag)) visit(fiber);
      for (let child = fiber.child; child; child = child.sibling) stack.push(child);
    }
  };
  let before = new Map();
  return {
    snapshot() {
      before = new Map();
      components((fiber) => before.set(fiber, [fiber.memoizedProps, fiber.memoizedState]));
      return before.size;
    },
    renderedSince() {
      const counts = {};
      components((fiber) => {
        const prior = before.get(fiber) ?? (fiber.alternate ? before.get(fiber.alternate) : undefined);
        if (prior && prior[0] === fiber.memoizedProps && prior[1] === fiber.memoizedState) return;
        const own = firstHost(fiber);
        const region = own ? regionOf(own, true) : regionOf(hostAbove(fiber), false);
        counts[region] = (counts[region] ?? 0) + 1;
      });
      return counts;
    },
  };
})();`;

/** Remembers the window's components as they are now; answers how many there are. */
export async function snapshotRenders(driver: WebDriver): Promise<number> {
  return inPageAsync<number>(driver, `${PROBE} return window.__renderProbe.snapshot();`);
}

/** The components rendered since the last snapshot, counted by region. */
export async function rendersSince(driver: WebDriver): Promise<RegionCounts> {
  return inPageAsync<RegionCounts>(driver, `${PROBE} return window.__renderProbe.renderedSince();`);
}
