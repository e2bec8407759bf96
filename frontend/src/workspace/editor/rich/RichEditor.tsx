import type { Editor } from "@tiptap/core";
import { EditorContent, useEditor, type UseEditorOptions } from "@tiptap/react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { DocEntry } from "../../../native/types";
import { ImageLibraryDialog } from "../../dialogs";
import { docAssetAddress, uploadImage } from "../../pageText";
import { EditorToolbar } from "./EditorToolbar";
import { exposeRichEditorForAutomation } from "./automationProbe";
import { LinkDialog } from "./LinkDialog";
import { editorExtensions } from "./editorExtensions";
import { insertLink, linkAtSelection, removeLink, type LinkSelection } from "./linkTargets";
import { pageContext } from "./pagePaths";
import { pageWriter, showBody, writtenBody } from "./sourceKeeping";
import "../../../theme/prose.css";
import "./richEditor.css";

// Pixels kept between the caret and the column's bottom: the format bar's height (two rows when
// it wraps in a narrow column) and its gap.
const TOOLBAR_CLEARANCE = 96;

export interface RichEditorProps {
  projectRoot: string;
  /** The docs-relative path of the page; links and images are written relative to its folder. */
  pagePath?: string;
  /** The page's Markdown body (its front matter stays with the workspace). */
  body: string;
  banner: string | null;
  bannerPosition: string | null;
  docs: DocEntry[];
  /** Every edit, as the new Markdown body. */
  onChange: (body: string) => void;
  onSave: () => void;
  /** The number of merge-conflict blocks still open in the content. */
  onConflictCount?: (count: number) => void;
  onError: (message: string) => void;
}

/** Edit mode's rich-text flavour: the page body as formatted text, written back as Markdown. */
export function RichEditor(props: RichEditorProps) {
  const { projectRoot, pagePath = "", body, banner, bannerPosition, docs } = props;
  const latest = useRef(props);
  latest.current = props;
  const page = useMemo(() => pageContext(projectRoot, pagePath), [projectRoot, pagePath]);
  const pageRef = useRef(page);
  const [uploads] = useState(() => new Map<string, string>());
  // The text the workspace and the editor last agreed on. Until the user changes something the
  // editor writes the body back byte for byte, so an untouched page never becomes a draft.
  const reported = useRef(body);
  const [link, setLink] = useState<LinkSelection | null>(null);
  const [library, setLibrary] = useState(false);
  const editorRef = useRef<Editor | null>(null);

  /** Replaces the content without it counting as an edit (and without an undo step). */
  const fill = (editor: Editor, markdown: string) => {
    showBody(editor, markdown, pageRef.current);
    reported.current = markdown;
    latest.current.onConflictCount?.(writtenBody(editor).conflicts);
  };

  // Built once: the editor takes its options at creation, and options that change identity on
  // every render would make it reconfigure (and read the whole page again) on every keystroke.
  const [options] = useState<UseEditorOptions>(() => ({
    extensions: editorExtensions({
      page: () => pageRef.current,
      uploads,
      openLinkDialog: () => editorRef.current && setLink(linkAtSelection(editorRef.current)),
      save: () => latest.current.onSave(),
      imageDrop: {
        upload: async (file) => {
          const stored = await uploadImage(latest.current.projectRoot, file);
          if (stored === null) throw new Error("not an image");
          return stored;
        },
        page: () => pageRef.current,
        uploads,
        uploaded: () => {},
        error: (message) => latest.current.onError(message),
      },
    }),
    // The first content is the body as the page's writer reads it, block by block.
    onBeforeCreate: ({ editor: created }) => {
      created.options.content = pageWriter(created).load(latest.current.body, pageRef.current).toJSON();
    },
    editorProps: {
      attributes: { class: "prose-doc rich-editor-text mx-auto min-h-full max-w-[48rem] p-8 outline-none" },
      // The line being typed stays clear of the format bar floating over the column's bottom.
      scrollMargin: { top: 5, left: 5, right: 5, bottom: TOOLBAR_CLEARANCE },
      scrollThreshold: { top: 5, left: 5, right: 5, bottom: TOOLBAR_CLEARANCE },
    },
    onUpdate: ({ editor: changed }) => {
      // Only the blocks that changed are written again; the rest are the page's own text.
      const written = writtenBody(changed);
      latest.current.onConflictCount?.(written.conflicts);
      if (written.markdown === reported.current) return;
      reported.current = written.markdown;
      latest.current.onChange(written.markdown);
    },
  }));
  const editor = useEditor(options, []);

  // The workspace's own changes (another page, a re-read from disk, drafts dropped) reach the
  // editor; its echo of the editor's own edits does not reset it.
  useEffect(() => {
    // A render can still hold an instance the editor library has destroyed (and replaced).
    if (!editor || editor.isDestroyed) return;
    if (editorRef.current !== editor) {
      editorRef.current = editor;
      latest.current.onConflictCount?.(writtenBody(editor).conflicts);
      return;
    }
    const pageChanged = pageRef.current !== page;
    pageRef.current = page;
    if (!pageChanged && body === reported.current) return;
    if (!pageChanged && writtenBody(editor).markdown === body) {
      reported.current = body;
      return;
    }
    fill(editor, body);
  }, [editor, body, page]);

  useEffect(
    () => () => {
      for (const temporary of uploads.keys()) URL.revokeObjectURL(temporary);
    },
    [uploads],
  );

  useEffect(() => {
    if (!editor || editor.isDestroyed) return;
    return exposeRichEditorForAutomation({
      editor,
      load: (markdown) => fill(editor, markdown),
    });
  }, [editor]); // fill reads refs only

  const insertImage = (path: string) => {
    if (!editor) return;
    editor
      .chain()
      .focus()
      .insertContent({
        type: "image",
        attrs: { src: docAssetAddress(projectRoot, path), alt: path.split("/").pop() ?? path, relSrc: page.fromDocsPath(path) },
      })
      .run();
    setLibrary(false);
  };

  return (
    // A column: the text grows, and the format bar follows it, floating at the bottom meanwhile.
    <div className="rich-editor relative flex min-h-full flex-col">
      {banner ? (
        <div className="h-64 w-full overflow-hidden select-none" contentEditable={false}>
          <img
            src={docAssetAddress(projectRoot, banner)}
            alt=""
            className="h-full w-full object-cover"
            style={{ objectPosition: bannerPosition || "50% 50%" }}
          />
        </div>
      ) : null}
      <EditorContent editor={editor} className="flex-1" />
      {editor ? (
        <EditorToolbar editor={editor} onLink={() => setLink(linkAtSelection(editor))} onImage={() => setLibrary(true)} />
      ) : null}
      {editor && link ? (
        <LinkDialog
          href={link.href}
          label={link.label}
          docs={docs}
          onInsertPage={(target, label) => {
            insertLink(editor, page.fromDocsPath(target.rel_path), label || target.title);
            setLink(null);
          }}
          onInsertUrl={(href, label) => {
            insertLink(editor, href, label);
            setLink(null);
          }}
          onRemove={() => {
            removeLink(editor);
            setLink(null);
          }}
          onClose={() => {
            setLink(null);
            editor.commands.focus();
          }}
        />
      ) : null}
      {editor && library ? (
        <ImageLibraryDialog
          projectRoot={projectRoot}
          onInsert={insertImage}
          onError={(message) => latest.current.onError(message)}
          onClose={() => setLibrary(false)}
        />
      ) : null}
    </div>
  );
}
