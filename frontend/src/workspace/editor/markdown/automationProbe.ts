import { syntaxTree } from "@codemirror/language";
import type { EditorView } from "@codemirror/view";

declare global {
  interface Window {
    /** The Markdown editor shown, in a driven run (the program started with --automation). */
    __markdownEditorView?: EditorView;
    /** How far into its page the shown Markdown editor has parsed, in a driven run. */
    __markdownEditorParsedTo?: () => number;
  }
}

/** Ordinary runs expose nothing. */
export function exposeMarkdownEditorForAutomation(view: EditorView): () => void {
  if (typeof window === "undefined" || !("__bridgeAutomation" in window)) return () => {};
  window.__markdownEditorView = view;
  window.__markdownEditorParsedTo = () => syntaxTree(view.state).length;
  return () => {
    if (window.__markdownEditorView !== view) return;
    delete window.__markdownEditorView;
    delete window.__markdownEditorParsedTo;
  };
}
