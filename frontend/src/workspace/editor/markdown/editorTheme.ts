// Look of the source editor: wrapped lines in a centred column, no gutters but the lint one.
import { EditorView } from "@codemirror/view";

const MONO = 'ui-monospace, SFMono-Regular, "SF Mono", Menlo, Consolas, "Liberation Mono", monospace';

export function sourceEditorTheme(dark: boolean) {
  return EditorView.theme(
    {
      "&": { fontSize: "14px", height: "100%", backgroundColor: "transparent" },
      "&.cm-focused": { outline: "none" },
      ".cm-scroller": { fontFamily: MONO, lineHeight: "1.55" },
      ".cm-content": {
        maxWidth: "48rem",
        margin: "0 auto",
        padding: "1.5rem 2rem",
        caretColor: dark ? "#e4e4e7" : "#18181b",
      },
      ".cm-gutters": { backgroundColor: "transparent", border: "none" },
      ".cm-selectionBackground, &.cm-focused .cm-selectionBackground": {
        backgroundColor: dark ? "#3f3f46" : "#bfdbfe",
      },
    },
    { dark },
  );
}
