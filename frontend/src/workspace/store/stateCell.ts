// The one place a project window's state lives. Every change replaces the snapshot and tells the
// subscribers; views pick their slice out of it (`useWorkspaceSlice`), so a change that leaves a
// view's slice as it was does not render that view.
import type { WorkspaceState } from "./workspaceState";

/** New values for some fields, or a function of the whole state that answers them. */
export type Patch<S> = Partial<S> | ((state: WorkspaceState) => Partial<S>);

/** What a view needs to follow the state: the current snapshot and change notices. */
export interface WorkspaceSource {
  getSnapshot(): WorkspaceState;
  subscribe(listener: () => void): () => void;
}

export class StateCell implements WorkspaceSource {
  private state: WorkspaceState;
  private readonly listeners = new Set<() => void>();

  constructor(initial: WorkspaceState) {
    this.state = initial;
  }

  getSnapshot = (): WorkspaceState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };

  /** Replaces the given fields; a patch that changes nothing tells nobody. */
  update(patch: Patch<WorkspaceState>): void {
    const changes = typeof patch === "function" ? patch(this.state) : patch;
    const keys = Object.keys(changes) as (keyof WorkspaceState)[];
    if (keys.every((key) => Object.is(changes[key], this.state[key]))) return;
    this.state = { ...this.state, ...changes };
    for (const listener of [...this.listeners]) listener();
  }
}

/**
 * A section's hold on the cell: it reads the whole state and writes only the fields of its own
 * slice, so every field has one section that changes it.
 */
export interface SectionCell<S> {
  get(): WorkspaceState;
  write(patch: Patch<S>): void;
}

/**
 * The hold of the section whose slice starts as `initial`. Writing a field of another slice is a
 * fault of the code; development builds and tests stop on it.
 */
export function sectionCell<S extends object>(cell: StateCell, initial: S): SectionCell<S> {
  const owned = new Set(Object.keys(initial));
  return {
    get: cell.getSnapshot,
    write: (patch) =>
      cell.update((state) => {
        const changes = typeof patch === "function" ? patch(state) : patch;
        if (import.meta.env.DEV) {
          const foreign = Object.keys(changes).filter((key) => !owned.has(key));
          if (foreign.length > 0) throw new Error(`a section wrote fields it does not own: ${foreign.join(", ")}`);
        }
        return changes as Partial<WorkspaceState>;
      }),
  };
}
