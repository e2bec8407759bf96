// Where a page's sketch blocks are drawn. Until the sketch view joins the reading view, a sketch
// block shows as the code it is.

export interface SketchBlockProps {
  /** The block's sketch text. */
  code: string;
  /** The name after "fendra:" in the fence, when there is one. */
  page: string | undefined;
  /** The other sketches this one may use, as sketch fences; undefined when there are none. */
  imports: string | undefined;
}

export function SketchBlock({ code, page }: SketchBlockProps) {
  return (
    <pre>
      <code className={page === undefined ? "language-fendra" : `language-fendra:${page}`}>{code}</code>
    </pre>
  );
}
