import { useRef, useSyncExternalStore } from "react";
import type { WorkspaceSource } from "./stateCell";
import type { WorkspaceState } from "./workspaceState";

export type Equality<T> = (a: T, b: T) => boolean;

/** Equal when both hold the same keys with identical values (objects of fields a view draws). */
export function shallowEqual<T>(a: T, b: T): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const keys = Object.keys(a) as (keyof T)[];
  return keys.length === Object.keys(b).length && keys.every((key) => Object.hasOwn(b, key) && Object.is(a[key], b[key]));
}

/** Equal when both sets hold the same members, in any order. */
export function sameMembers<T>(a: ReadonlySet<T>, b: ReadonlySet<T>): boolean {
  if (a === b) return true;
  if (a.size !== b.size) return false;
  for (const member of a) if (!b.has(member)) return false;
  return true;
}

/**
 * The part of the workspace state a view draws. The view renders again only when the selected
 * value changes by `isEqual` (identity unless given); while it stays equal the view keeps the
 * value it had, so memoised children and effects see no change either.
 */
export function useWorkspaceSlice<T>(
  source: WorkspaceSource,
  select: (state: WorkspaceState) => T,
  isEqual: Equality<T> = Object.is,
): T {
  const last = useRef<{ state: WorkspaceState; select: (state: WorkspaceState) => T; value: T } | null>(null);
  const selection = () => {
    const state = source.getSnapshot();
    const before = last.current;
    if (before && before.state === state && before.select === select) return before.value;
    const picked = select(state);
    const value = before && isEqual(before.value, picked) ? before.value : picked;
    last.current = { state, select, value };
    return value;
  };
  return useSyncExternalStore(source.subscribe, selection);
}
