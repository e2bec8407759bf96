import type { DocEntry } from "../../native/types";
import type { SketchImportResolver } from "../sketchImports";

export interface DocViewerProps {
  projectRoot: string;
  /** The page's docs-relative path. */
  relPath: string;
  /** The page's title from the page list. */
  title: string;
  /** The draft when there is one, else the saved text. */
  text: string;
  hasDraft: boolean;
  previous: DocEntry | null;
  next: DocEntry | null;
  onNavigate: (relPath: string) => void;
  importResolver: SketchImportResolver | null;
}

/** The page as plain text, read-only, until the rendered reading view takes this place. */
export function DocViewer({ title, text, relPath }: DocViewerProps) {
  return (
    <article className="mx-auto max-w-[48rem] px-8 pt-10 pb-10" aria-label={title} data-doc-path={relPath}>
      <pre className="font-mono text-[13px] leading-relaxed break-words whitespace-pre-wrap text-zinc-800 dark:text-zinc-200">
        {text}
      </pre>
    </article>
  );
}
