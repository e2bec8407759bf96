// Test support: the conversions through a real editor instance, as a page makes the trip when
// it is opened in the rich editor and written back.
import { Editor } from "@tiptap/core";
import { editorExtensions } from "./editorExtensions";
import { editorHtmlToMarkdown } from "./editorHtmlToMarkdown";
import { markdownToEditorHtml } from "./markdownToEditorHtml";
import { NO_PAGE, type PageContext } from "./pageContext";

export function createTestEditor(page: PageContext = NO_PAGE): Editor {
  return new Editor({
    element: document.createElement("div"),
    extensions: editorExtensions({ toEditorHtml: (markdown) => markdownToEditorHtml(markdown, page) }),
    content: "",
  });
}

/** Markdown → editor → Markdown. */
export function tripThrough(editor: Editor, markdown: string, page: PageContext = NO_PAGE): string {
  editor.commands.setContent(markdownToEditorHtml(markdown, page), { emitUpdate: false });
  return editorHtmlToMarkdown(editor.getHTML(), page);
}
