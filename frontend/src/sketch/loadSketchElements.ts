// The sketch elements and their layout engine are large; a window loads them when it first
// needs them, once. The whole module is handed on, so hosts (editors, the benchmark) reach the
// renderer and the layout through the same single load. The handwriting face sketches are drawn
// in comes with them: its declaration is in place before the first sketch asks for it. Sketches
// are drawn in the window's theme from then on, and again whenever it changes.
import { getThemeSnapshot, subscribeTheme } from "../theme/themeStore";
import { setActiveSketchEditor } from "./activeSketchEditor";

type SketchDom = typeof import("fendra/dom");

let loading: Promise<SketchDom> | undefined;

export function loadSketchElements(): Promise<SketchDom> {
  loading ??= Promise.all([import("@fontsource/patrick-hand/400.css"), import("fendra/dom")]).then(
    ([, dom]) => {
      dom.defineFendraView();
      const followTheme = () => dom.setCanvasTheme(getThemeSnapshot().resolved);
      followTheme();
      subscribeTheme(followTheme);
      dom.onActiveEditorChange((editor) => setActiveSketchEditor(editor?.id || null));
      // An editor made from the same modules before this load finished may be active already.
      setActiveSketchEditor(dom.getActiveEditor()?.id || null);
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
