import { EditorUnavailable } from "../rich/RichEditor";

export interface MarkdownEditorProps {
  /** The page's whole text, front matter included. */
  text: string;
  /** Every edit, as the new whole text. */
  onChange: (text: string) => void;
  onSave: () => void;
}

/** Edit mode's Markdown flavour. This build has no editor yet, so nothing here is editable. */
export function MarkdownEditor(_props: MarkdownEditorProps) {
  return <EditorUnavailable />;
}
