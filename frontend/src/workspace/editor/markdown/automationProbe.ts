import type { EditorView } from "@codemirror/view";

declare global {
  interface Window {
    /** The Markdown editor shown, in a driven run (the program started with --automation). */
    __markdownEditorView?: EditorView;
  }
}

/** Ordinary runs expose nothing. */
export function exposeMarkdownEditorForAutomation(view: EditorView): () => void {
  if (typeof window === "undefined" || !("__bridgeAutomation" in window)) return () => {};
  window.__markdownEditorView = view;
  return () => {
    if (window.__markdownEditorView === view) delete window.__markdownEditorView;
  };
}
