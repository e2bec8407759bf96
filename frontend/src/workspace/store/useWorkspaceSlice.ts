import { useRef, useSyncExternalStore } from "react";
import type { Equality } from "./equality";
import type { WorkspaceSource } from "./stateCell";
import type { WorkspaceState } from "./workspaceState";

export { sameMembers, shallowEqual } from "./equality";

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
