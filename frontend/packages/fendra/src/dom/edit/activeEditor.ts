// The edit element that was used last, which the panels and the page's sketch rail follow.

type ActiveListener = (editor: HTMLElement | null) => void;

let active: HTMLElement | null = null;
const listeners = new Set<ActiveListener>();

export function getActiveEditor(): HTMLElement | null {
  return active;
}

export function setActiveEditor(editor: HTMLElement | null): void {
  if (editor === active) return;
  active = editor;
  for (const listener of [...listeners]) listener(editor);
}

/** Called with the new value on every change; returns the function that stops it. */
export function onActiveEditorChange(listener: ActiveListener): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
