// Which visual sketch editor of this window is active (its element id), for the workspace's
// sketch rail. The sketch elements report it once they have loaded; this module stays small so
// the workspace can follow it without loading them.
type Listener = () => void;

let activeId: string | null = null;
const listeners = new Set<Listener>();

export function getActiveSketchEditor(): string | null {
  return activeId;
}

export function setActiveSketchEditor(id: string | null): void {
  if (id === activeId) return;
  activeId = id;
  for (const listener of [...listeners]) listener();
}

export function subscribeActiveSketchEditor(listener: Listener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
