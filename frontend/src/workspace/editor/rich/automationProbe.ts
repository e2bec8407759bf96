import type { Editor } from "@tiptap/core";
import { marked } from "marked";

/** What a driven run (the program started with --automation) can reach of the rich editor. */
export interface RichEditorProbe {
  editor: Editor;
  /** Loads `markdown` as a new body from the workspace would be loaded. */
  load: (markdown: string) => void;
  /** The same Markdown through marked alone, the baseline of loading. */
  parseWithMarked: (markdown: string) => string;
}

declare global {
  interface Window {
    __richEditorProbe?: RichEditorProbe;
  }
}

/** Ordinary runs expose nothing. */
export function exposeRichEditorForAutomation(probe: Omit<RichEditorProbe, "parseWithMarked">): () => void {
  if (typeof window === "undefined" || !("__bridgeAutomation" in window)) return () => {};
  const full: RichEditorProbe = { ...probe, parseWithMarked: (markdown) => marked.parse(markdown, { async: false }) };
  window.__richEditorProbe = full;
  return () => {
    if (window.__richEditorProbe === full) delete window.__richEditorProbe;
  };
}
