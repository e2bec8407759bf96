// Test support: the conversions through a real editor instance, as a page makes the trip when
// it is opened in the rich editor and written back.
import { Editor } from "@tiptap/core";
import { editorExtensions } from "./editorExtensions";
import { editorHtmlToMarkdown } from "./editorHtmlToMarkdown";
import { withWritingContext } from "./markdownHints";
import { markdownToEditorHtml, readMarkdown } from "./markdownToEditorHtml";
import { NO_PAGE, type PageContext } from "./pageContext";
import { showBody, writtenBody } from "./sourceKeeping";

export function createTestEditor(page: PageContext = NO_PAGE): Editor {
  return new Editor({
    element: document.createElement("div"),
    extensions: editorExtensions({ page: () => page }),
    content: "",
  });
}

/** Markdown → editor → Markdown, every block written anew in the page's ways (as a changed block is). */
export function tripThrough(editor: Editor, markdown: string, page: PageContext = NO_PAGE): string {
  const { style, links } = readMarkdown(markdown, page, { withStyle: true });
  editor.commands.setContent(markdownToEditorHtml(markdown, page), { emitUpdate: false });
  return withWritingContext({ style, links, lightEscapes: false }, () => editorHtmlToMarkdown(editor.getHTML(), page));
}

/** Opens `body` as the rich editor opens a page. */
export function openBody(editor: Editor, body: string): void {
  showBody(editor, body);
}

/** The body as the rich editor writes it for the document as it now stands. */
export function savedBody(editor: Editor): string {
  return writtenBody(editor).markdown;
}
