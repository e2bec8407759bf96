// The editor's link to the page it shows: one writer per editor instance, which reads the body into
// the document and writes the document back as the body with only the user's changes in it.
import { Extension, type Editor } from "@tiptap/core";
import { MarkdownWriter, type WrittenPage } from "./markdownWriter";
import { NO_PAGE, type PageContext } from "./pageContext";

export interface SourceKeepingOptions {
  page: () => PageContext;
  /** The editor's upload table: temporary address → the path written in the page. */
  uploads: ReadonlyMap<string, string>;
}

interface SourceKeepingStorage {
  writer: MarkdownWriter | null;
}

declare module "@tiptap/core" {
  interface Storage {
    sourceKeeping: SourceKeepingStorage;
  }
}

export const SourceKeeping = Extension.create<SourceKeepingOptions, SourceKeepingStorage>({
  name: "sourceKeeping",

  addOptions() {
    return { page: () => NO_PAGE, uploads: new Map() };
  },

  addStorage() {
    return { writer: null };
  },
});

/** The editor's writer, made on first use (the editor's own first content is read by it). */
export function pageWriter(editor: Editor): MarkdownWriter {
  const storage = editor.storage.sourceKeeping;
  const extension = editor.extensionManager.extensions.find((candidate) => candidate.name === "sourceKeeping");
  if (!storage || !extension) throw new Error("the editor has no page writer");
  if (!storage.writer) {
    const options = extension.options as SourceKeepingOptions;
    storage.writer = new MarkdownWriter(editor.schema, options.page(), options.uploads);
  }
  return storage.writer;
}

/** Shows `body` in place of the content, without it counting as an edit (and without an undo step). */
export function showBody(editor: Editor, body: string, page?: PageContext): void {
  const writer = pageWriter(editor);
  const doc = writer.load(body, page);
  const { tr } = editor.state;
  // Text that only looks like an address ("prelude.ls") is not the user typing a link.
  tr.replaceWith(0, tr.doc.content.size, doc.content)
    .setMeta("addToHistory", false)
    .setMeta("preventUpdate", true)
    .setMeta("preventAutolink", true);
  editor.view.dispatch(tr);
  // The document as the editor holds it (with the paragraph it keeps at the end) is what later
  // changes are compared with.
  writer.write(editor.state.doc);
}

/** The body as the document now stands, and the number of conflict blocks left in it. */
export function writtenBody(editor: Editor): WrittenPage {
  return pageWriter(editor).write(editor.state.doc);
}
