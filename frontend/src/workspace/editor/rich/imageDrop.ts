// Images pasted or dropped into the editor: each shows at once from a temporary in-memory
// address and is uploaded into the docs' _assets folder; when the upload answers, the image
// takes the stored path. A failed upload takes its image out again and says why.
import { Extension } from "@tiptap/core";
import type { Node as PMNode } from "@tiptap/pm/model";
import { Plugin, PluginKey } from "@tiptap/pm/state";
import { errorText } from "../../../shared/errorText";
import type { PageContext } from "./pageContext";

export interface ImageDropOptions {
  /** Stores the file; answers its docs-relative path ("_assets/<name>"). */
  upload: (file: File) => Promise<string>;
  page: () => PageContext;
  /** The editor's upload table: temporary address → the path written in the page. */
  uploads: Map<string, string>;
  /** An upload finished: the page's Markdown must name the stored path now. */
  uploaded: () => void;
  error: (message: string) => void;
}

function imageFiles(files: Iterable<File | null>): File[] {
  return Array.from(files).filter((file): file is File => !!file && file.type.startsWith("image/"));
}

export const ImageDrop = Extension.create<ImageDropOptions>({
  name: "imageDrop",

  addOptions() {
    return {
      upload: () => Promise.reject(new Error("no upload")),
      page: () => ({ imageAddress: () => null, writtenSource: () => null, fromDocsPath: (p: string) => p }),
      uploads: new Map(),
      uploaded: () => {},
      error: () => {},
    };
  },

  addProseMirrorPlugins() {
    const editor = this.editor;
    const options = this.options;

    const positionsOf = (src: string): { pos: number; node: PMNode }[] => {
      const found: { pos: number; node: PMNode }[] = [];
      editor.state.doc.descendants((node, pos) => {
        if (node.type.name === "image" && node.attrs.src === src) found.push({ pos, node });
      });
      return found;
    };

    const insert = (file: File) => {
      const temporary = URL.createObjectURL(file);
      editor.chain().focus().insertContent({ type: "image", attrs: { src: temporary, alt: file.name } }).run();
      options.upload(file).then(
        (stored) => {
          if (editor.isDestroyed) return;
          const page = options.page();
          const written = page.fromDocsPath(stored);
          options.uploads.set(temporary, written);
          const tr = editor.state.tr;
          for (const { pos, node } of positionsOf(temporary)) {
            tr.setNodeMarkup(pos, undefined, { ...node.attrs, src: page.imageAddress(written) ?? temporary, relSrc: written });
          }
          // Undo takes the image out, not back to its temporary address.
          editor.view.dispatch(tr.setMeta("addToHistory", false));
          editor.commands.focus();
          options.uploaded();
        },
        (error: unknown) => {
          if (!editor.isDestroyed) {
            const tr = editor.state.tr;
            for (const { pos, node } of positionsOf(temporary).reverse()) tr.delete(pos, pos + node.nodeSize);
            editor.view.dispatch(tr.setMeta("addToHistory", false));
          }
          URL.revokeObjectURL(temporary);
          options.error(`Image upload failed: ${errorText(error)}`);
        },
      );
    };

    return [
      new Plugin({
        key: new PluginKey("imageDrop"),
        props: {
          handleDrop: (_view, event) => {
            const files = imageFiles(event.dataTransfer?.files ?? []);
            if (files.length === 0) return false;
            event.preventDefault();
            files.forEach(insert);
            return true;
          },
          handlePaste: (_view, event) => {
            const items = Array.from(event.clipboardData?.items ?? []).filter((item) => item.kind === "file");
            const files = imageFiles(items.map((item) => item.getAsFile()));
            if (files.length === 0) return false;
            event.preventDefault();
            files.forEach(insert);
            return true;
          },
        },
      }),
    ];
  },
});
