// The sketch elements and their layout engine are large; a window loads them when it first
// needs them, once. The whole module is handed on, so hosts (editors, the benchmark) reach the
// renderer and the layout through the same single load.
import { setActiveSketchEditor } from "./activeSketchEditor";

type SketchDom = typeof import("fendra/dom");

let loading: Promise<SketchDom> | undefined;

export function loadSketchElements(): Promise<SketchDom> {
  loading ??= import("fendra/dom").then(
    (dom) => {
      dom.defineFendraView();
      dom.onActiveEditorChange((editor) => setActiveSketchEditor(editor?.id || null));
      return dom;
    },
    (error: unknown) => {
      // A later call tries again; until then sketches show as their fenced text.
      loading = undefined;
      console.error("The sketch elements did not load", error);
      throw error;
    },
  );
  return loading;
}
