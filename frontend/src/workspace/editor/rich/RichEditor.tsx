import type { Content, Editor } from "@tiptap/core";
import { EditorContent, useEditor, type UseEditorOptions } from "@tiptap/react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { DocEntry } from "../../../native/types";
import { ImageLibraryDialog } from "../../dialogs";
import { docAssetAddress, uploadImage } from "../../pageText";
import { TextReporter } from "../markdown/textReporter";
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
  /** Whether the page has a draft: its first change is then reported at once, for the mark. */
  hasDraft?: boolean;
  /** Edits as the new Markdown body: the first at once, later ones once typing pauses. */
  onChange: (body: string) => void;
  /** Receives the flush of the edits not reported yet (null when the editor goes). */
  onFlushReady?: (flush: (() => void) | null) => void;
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
  // The body as the editor last wrote it; reported to the workspace by `reporter`.
  const written = useRef(body);
  const [reporter] = useState(
    () =>
      new TextReporter(
        () => written.current,
        (markdown) => {
          if (markdown === reported.current) return;
          reported.current = markdown;
          latest.current.onChange(markdown);
        },
      ),
  );
  const [link, setLink] = useState<LinkSelection | null>(null);
  const [library, setLibrary] = useState(false);
  const editorRef = useRef<Editor | null>(null);

  /** Replaces the content without it counting as an edit (and without an undo step). */
  const fill = (editor: Editor, markdown: string) => {
    showBody(editor, markdown, pageRef.current);
    reported.current = markdown;
    written.current = markdown;
    latest.current.onConflictCount?.(writtenBody(editor).conflicts);
  };

  // Built once: the editor takes its options at creation, and options that change identity on
  // every render would make it reconfigure (and read the whole page again) on every keystroke.
  const [options] = useState<UseEditorOptions>(() => ({
    extensions: editorExtensions({
      page: () => pageRef.current,
      uploads,
      openLinkDialog: () => editorRef.current && setLink(linkAtSelection(editorRef.current)),
      save: () => {
        reporter.flush();
        latest.current.onSave();
      },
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
    // Made in an effect, after the first commit: made during the render, the editor library
    // throws away an editor whose component has not mounted a millisecond later, and on a long
    // page the first commit takes longer, so the page was read into an editor twice.
    immediatelyRender: false,
    // The first content is the body as the page's writer reads it, block by block: the writer's
    // own document, not a copy of it, since the writer knows each block (and each list item and
    // table row) by its node, so that a change to one of them writes only that one anew.
    onBeforeCreate: ({ editor: created }) => {
      created.options.content = pageWriter(created).load(latest.current.body, pageRef.current) as unknown as Content;
    },
    editorProps: {
      attributes: { class: "prose-doc rich-editor-text mx-auto w-full max-w-[48rem] grow p-8 outline-none", "aria-label": "Page text" },
      // The line being typed stays clear of the format bar floating over the column's bottom.
      scrollMargin: { top: 5, left: 5, right: 5, bottom: TOOLBAR_CLEARANCE },
      scrollThreshold: { top: 5, left: 5, right: 5, bottom: TOOLBAR_CLEARANCE },
    },
    onUpdate: ({ editor: changed }) => {
      // Only the blocks that changed are written again; the rest are the page's own text.
      const page = writtenBody(changed);
      latest.current.onConflictCount?.(page.conflicts);
      written.current = page.markdown;
      if (page.markdown !== reported.current) reporter.changed(latest.current.hasDraft ?? false);
    },
    // Whatever was typed reaches the draft when the editor loses the keyboard.
    onBlur: () => reporter.flush(),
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
    if (!pageChanged && reporter.pending) {
      // Keys not yet reported are the newest text: they go first, and this text is outdated.
      reporter.flush();
      return;
    }
    if (!pageChanged && writtenBody(editor).markdown === body) {
      reported.current = body;
      return;
    }
    fill(editor, body);
  }, [editor, body, page, reporter]);

  useEffect(
    () => () => {
      for (const temporary of uploads.keys()) URL.revokeObjectURL(temporary);
    },
    [uploads],
  );

  // The workspace takes the keys not reported yet before it reads the drafts; whatever was typed
  // last reaches the draft before the editor goes.
  useEffect(() => {
    const lend = latest.current.onFlushReady;
    lend?.(() => reporter.flush());
    return () => {
      lend?.(null);
      reporter.dispose();
    };
  }, [reporter]);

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
      <EditorContent editor={editor} className="flex flex-1 flex-col" />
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
