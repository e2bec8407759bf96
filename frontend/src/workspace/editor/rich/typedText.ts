// Letters typed into the rich editor go into the document as a transaction; the editor then
// writes them into the page's elements itself. Left to the engine, each key ran the engine's own
// editing command over the whole editable page before the editor read the change back, which on
// a long page cost more than the rest of the key together. Anything but plain typed text
// (composition, autocorrection, pasting, deleting) keeps the engine's own way.
import { Extension } from "@tiptap/core";
import { Plugin, PluginKey, TextSelection } from "@tiptap/pm/state";
import type { EditorView } from "@tiptap/pm/view";

/**
 * Whether the editor's selection is the page's: a selection just moved by the engine reaches the
 * editor a moment later, and a letter typed before then belongs where the page's selection is.
 */
function selectionIsCurrent(view: EditorView): boolean {
  const dom = view.dom.ownerDocument.getSelection();
  if (!dom?.anchorNode || !dom.focusNode) return false;
  try {
    const anchor = view.posAtDOM(dom.anchorNode, dom.anchorOffset);
    const head = view.posAtDOM(dom.focusNode, dom.focusOffset);
    return anchor === view.state.selection.anchor && head === view.state.selection.head;
  } catch {
    return false;
  }
}

/** Takes a typed letter into the document as the editor would have read it back; false: not ours. */
export function insertTypedText(view: EditorView, event: InputEvent): boolean {
  if (event.inputType !== "insertText" || !event.data || event.isComposing || view.composing || !view.editable) return false;
  // A field of a block's own (a sketch's source, a caption) types for itself.
  if (event.target instanceof Element && event.target.closest("input, textarea, [contenteditable='false']")) return false;
  if (!(view.state.selection instanceof TextSelection) || !selectionIsCurrent(view)) return false;
  const { from, to } = view.state.selection;
  const text = event.data;
  const typed = () => view.state.tr.insertText(text, from, to);
  // Input rules (Markdown shortcuts) see the letters as they would have when read back.
  if (!view.someProp("handleTextInput", (handle) => handle(view, from, to, text, typed))) view.dispatch(typed().scrollIntoView());
  event.preventDefault();
  return true;
}

export const TypedText = Extension.create({
  name: "typedText",
  addProseMirrorPlugins() {
    return [
      new Plugin({
        key: new PluginKey("typedText"),
        props: { handleDOMEvents: { beforeinput: (view, event) => insertTypedText(view, event as InputEvent) } },
      }),
    ];
  },
});
