import type { DocEntry } from "../../../native/types";

export interface RichEditorProps {
  projectRoot: string;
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

/** Edit mode's rich-text flavour. This build has no editor yet, so nothing here is editable. */
export function RichEditor(_props: RichEditorProps) {
  return <EditorUnavailable />;
}

export function EditorUnavailable() {
  return (
    <p className="mx-auto max-w-[48rem] px-8 pt-10 text-sm text-zinc-500 dark:text-zinc-400">
      Editing is not available in this build yet.
    </p>
  );
}
