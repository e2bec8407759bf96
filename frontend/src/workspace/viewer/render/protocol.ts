// The messages between the reading view and its renderer (a worker, or the page itself where no
// worker can start). Every message names its job: one rendering of one page text; a newer job
// makes every older one void.

/** A block the page draws with a component of its own, in place of a placeholder element. */
export type DocBlock =
  | { kind: "mermaid"; source: string }
  | { kind: "bpmn"; source: string }
  | { kind: "sketch"; source: string; page: string | undefined }
  /** A git conflict region, both sides as plain text. */
  | { kind: "conflict"; ours: string; theirs: string };

/** A code block of the page, highlighted once it comes near the viewport. */
export interface PageCode {
  id: string;
  language: string;
  text: string;
}

export interface RenderRequest {
  type: "render";
  job: number;
  /** The page body (front matter already taken off). */
  body: string;
  /** Git conflict regions are shown as blocks instead of being read as Markdown. */
  conflicts: boolean;
}

export type ToRenderer =
  | RenderRequest
  /** Code blocks that came near the viewport. */
  | { type: "highlight"; job: number; code: PageCode[] }
  | { type: "cancel"; job: number };

export interface Slice {
  type: "slice";
  job: number;
  index: number;
  html: string;
  /** The blocks of this slice's placeholders, by their ids. */
  blocks: { id: string; block: DocBlock }[];
  /** The code blocks of this slice, by their ids. */
  code: PageCode[];
  /** The slice begins with a heading or a rule: the gap before it is that element's own margin. */
  opensWithGap: boolean;
  /** A rough height for the slice while the engine has not laid it out. */
  estimatedHeight: number;
}

export type FromRenderer =
  | Slice
  | { type: "done"; job: number; slices: number }
  /** Highlighted code (null: a language the highlighter does not know; the text stays plain). */
  | { type: "highlighted"; job: number; code: { id: string; html: string | null }[] }
  | { type: "failed"; job: number; message: string };

// The attributes the renderer's HTML carries for the page to finish on its side.
export const BLOCK_ATTRIBUTE = "data-doc-block";
export const CODE_ATTRIBUTE = "data-code";
/** A link's filtered address; the page turns it into the element's own address and click. */
export const LINK_ATTRIBUTE = "data-href";
/** A picture's filtered address; the page loads local ones through the asset scheme. */
export const IMAGE_ATTRIBUTE = "data-src";
