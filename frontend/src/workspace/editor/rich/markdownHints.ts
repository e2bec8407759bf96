// How a piece of the page was written where Markdown offers several ways (its bullet, emphasis
// character, fence, heading style, link form) travels with the piece as an attribute whose name
// starts with "md". The reader puts it on the HTML as data-md-*, the editor keeps it, and the
// writer writes a changed piece the same way. A hint never changes what the page shows, so
// comparisons of content leave hints out.
import type { Attribute } from "@tiptap/core";
import { escapeHtml } from "./escapeHtml";
import type { LinkDefinitions } from "./markdownToEditorHtml";
import { DEFAULT_STYLE, type PageStyle } from "./pageStyle";

/** An attribute `key` kept in the HTML as `dataName`. */
export function hintAttribute(key: string, dataName: string): Attribute {
  return {
    default: null,
    parseHTML: (element) => element.getAttribute(dataName),
    renderHTML: (attributes) => (attributes[key] ? { [dataName]: attributes[key] } : {}),
    keepOnSplit: true,
  };
}

/** The converter's `html` with the given hints (data-md-* attributes) on its first element. */
export function withHints(html: string, hints: Record<string, string | null | undefined>): string {
  const attributes = Object.entries(hints)
    .filter((entry): entry is [string, string] => typeof entry[1] === "string")
    .map(([name, value]) => ` ${name}="${escapeHtml(value)}"`)
    .join("");
  return attributes ? html.replace(/^<([A-Za-z][A-Za-z0-9]*)/, `<$1${attributes}`) : html;
}

export function isHint(attribute: string): boolean {
  // Whether a list is tight is how it was written too: one that must hold a second paragraph in an
  // item is written loose.
  return /^md[A-Z]/.test(attribute) || attribute === "tight";
}

/** What the Markdown rules need to know of the page while a block is written. */
export interface WritingContext {
  style: PageStyle;
  links: LinkDefinitions;
  /** Escape only what is sure to be read as Markdown; the writer checks the result and falls back. */
  lightEscapes: boolean;
  /**
   * Write links inline and emphasis with "*", whatever the page wrote: the forms that read back
   * the same wherever they stand, the writer's last resort.
   */
  plain?: boolean;
}

let active: WritingContext = { style: DEFAULT_STYLE, links: {}, lightEscapes: false };

/** The converter runs synchronously, so the context of the block being written can sit here. */
export function withWritingContext<T>(context: WritingContext, write: () => T): T {
  const before = active;
  active = context;
  try {
    return write();
  } finally {
    active = before;
  }
}

export function writingContext(): WritingContext {
  return active;
}

/** A reference label as Markdown compares labels. */
export function normalisedLabel(label: string): string {
  return label.toLowerCase().replace(/\s+/g, " ");
}
