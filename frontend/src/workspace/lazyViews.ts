// The heavy views of a project window load when first shown, so the start screen and the tree
// never wait for Markdown rendering, diagrams or the editors.
import { lazy } from "react";
import { loadMarkdownEditor, loadRichEditor } from "./editor";
import { loadPropertiesPanel, loadSketchRail } from "./panels";
import { loadDocViewer } from "./viewer";

export const LazyDocViewer = lazy(() => loadDocViewer().then((m) => ({ default: m.DocViewer })));
export const LazyRichEditor = lazy(() => loadRichEditor().then((m) => ({ default: m.RichEditor })));
export const LazyMarkdownEditor = lazy(loadMarkdownEditor);
export const LazyPropertiesPanel = lazy(loadPropertiesPanel);
export const LazySketchRail = lazy(loadSketchRail);
