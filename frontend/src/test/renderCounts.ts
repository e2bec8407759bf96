// Render counters for component tests: a counted component adds one to its name each time it
// renders, whether its parent rendered it or its own subscription did, so a test can say which
// parts of a screen a change rendered again.
import { memo, type ComponentType, type ReactNode } from "react";

type FunctionComponent<P> = (props: P) => ReactNode;

export const renders = new Map<string, number>();

export function resetRenders(): void {
  renders.clear();
}

/** The names rendered since the last reset, with their counts. */
export function rendered(): Record<string, number> {
  return Object.fromEntries([...renders].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
}

/**
 * The component itself runs inside the counter (called, not rendered as a child), so its hooks
 * belong to the counted one and a render its own state or subscription starts is counted too.
 */
export function counted<P extends object>(name: string, Component: FunctionComponent<P>): ComponentType<P> {
  const Counted = (props: P) => {
    renders.set(name, (renders.get(name) ?? 0) + 1);
    return Component(props);
  };
  Counted.displayName = `Counted(${name})`;
  return Counted;
}

/** The same for a memoised component: only the renders its props let through are counted. */
export function countedMemo<P extends object>(name: string, Memoised: unknown): ComponentType<P> {
  const inner = (Memoised as { type: FunctionComponent<P> }).type;
  return memo(counted(name, inner)) as unknown as ComponentType<P>;
}
