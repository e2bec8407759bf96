// The events of the editing model and a small typed emitter for them.
import type { SketchDoc } from "../model/types";

export interface SketchEditorEvents {
  /** The selection after it changed. */
  select: { ids: string[] };
  /** The shown page changed, component edit mode included. */
  page: { pageId: string };
  /** A committed change. */
  change: { code: string; doc: SketchDoc };
  /** An operation was refused. */
  error: { message: string };
}

export type SketchEditorEvent = keyof SketchEditorEvents;
export type Listener<E extends SketchEditorEvent> = (payload: SketchEditorEvents[E]) => void;

export class Emitter {
  private readonly listeners = new Map<SketchEditorEvent, Set<(payload: never) => void>>();

  on<E extends SketchEditorEvent>(event: E, listener: Listener<E>): () => void {
    let set = this.listeners.get(event);
    if (!set) this.listeners.set(event, (set = new Set()));
    set.add(listener as (payload: never) => void);
    return () => set.delete(listener as (payload: never) => void);
  }

  emit<E extends SketchEditorEvent>(event: E, payload: SketchEditorEvents[E]): void {
    for (const listener of [...(this.listeners.get(event) ?? [])]) (listener as Listener<E>)(payload);
  }
}
