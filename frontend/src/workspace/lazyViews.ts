// The heavy views of a project window load when first shown, so the start screen and the tree
// never wait for Markdown rendering, diagrams or the editors.
import { lazy } from "react";

export const LazyDocViewer = lazy(() => import("./viewer/DocViewer").then((m) => ({ default: m.DocViewer })));
export const LazyRichEditor = lazy(() => import("./editor/rich/RichEditor").then((m) => ({ default: m.RichEditor })));
export const LazyMarkdownEditor = lazy(() => import("./editor/markdown/MarkdownEditor"));
export const LazyPropertiesPanel = lazy(() => import("./panels/PropertiesPanel"));
export const LazySketchRail = lazy(() => import("./panels/SketchRail"));
