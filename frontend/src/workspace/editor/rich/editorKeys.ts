// Keys of the editor itself beyond the library's own: Ctrl/Cmd+S asks for a save. The library's
// handler stops the key there (and prevents its default), so one press saves once and the
// window's shortcut of the same key does not run as well.
import { Extension } from "@tiptap/core";

export interface EditorKeysOptions {
  save: () => void;
}

export const EditorKeys = Extension.create<EditorKeysOptions>({
  name: "editorKeys",
  addOptions() {
    return { save: () => {} };
  },
  addKeyboardShortcuts() {
    return {
      "Mod-s": () => {
        this.options.save();
        return true;
      },
    };
  },
});
