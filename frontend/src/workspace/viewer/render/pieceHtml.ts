// One piece of a page body as HTML, rendered on its own: what the page draws itself (diagrams,
// sketches, conflict regions, code to highlight) is left as placeholders with ids unique in the
// page, and headings wait for their identifiers, which only the whole page in order can give.
import { escapeHtml } from "../../../markdown/htmlText";
import { MarkdownHtml, type CodeBlock } from "../../../markdown/markdownHtml";
import { specialBlockKind } from "../codeBlocks";
import {
  BLOCK_ATTRIBUTE,
  CODE_ATTRIBUTE,
  IMAGE_ATTRIBUTE,
  LINK_ATTRIBUTE,
  type DocBlock,
  type PageCode,
} from "./protocol";

/** A piece rendered on its own: headings without identifiers yet, and what they show. */
export interface RenderedPiece {
  index: number;
  /** Every heading is `<hN id="">`, in the order of `headings`. */
  html: string;
  headings: string[];
  blocks: { id: string; block: DocBlock }[];
  code: PageCode[];
  opensWithGap: boolean;
  estimatedHeight: number;
}

const titleAttribute = (title: string | null) => (title ? ` title="${escapeHtml(title)}"` : "");

export class PieceHtml {
  private index = 0;
  private headings: string[] = [];
  private blocks: RenderedPiece["blocks"] = [];
  private code: PageCode[] = [];
  private readonly markdown = new MarkdownHtml({
    gfm: true,
    headingId: (text) => {
      this.headings.push(text);
      return "";
    },
    rules: {
      linkAttributes: (href, title) => ` ${LINK_ATTRIBUTE}="${escapeHtml(href)}"${titleAttribute(title)}`,
      image: (src, alt, title) => `<img ${IMAGE_ATTRIBUTE}="${escapeHtml(src)}" alt="${escapeHtml(alt)}"${titleAttribute(title)}>`,
      codeBlock: (block) => this.codeBlock(block),
    },
  });

  /** `definitions` are the link definitions of the whole page, as `definitionLines` gives them. */
  constructor(definitions: string) {
    this.markdown.useDefinitions(definitions);
  }

  markdownPiece(index: number, text: string): RenderedPiece {
    this.begin(index);
    const rendered = this.markdown.render(text);
    return this.finish(rendered.html, rendered.opensWithGap, rendered.estimatedHeight);
  }

  conflictPiece(index: number, conflict: { ours: string; theirs: string }): RenderedPiece {
    this.begin(index);
    const lines = Math.min(12, Math.max(conflict.ours.split("\n").length, conflict.theirs.split("\n").length));
    return this.finish(this.place({ kind: "conflict", ...conflict }), false, 120 + lines * 18);
  }

  private begin(index: number): void {
    this.index = index;
    this.headings = [];
    this.blocks = [];
    this.code = [];
  }

  private finish(html: string, opensWithGap: boolean, estimatedHeight: number): RenderedPiece {
    return { index: this.index, html, headings: this.headings, blocks: this.blocks, code: this.code, opensWithGap, estimatedHeight };
  }

  private nextId(count: number): string {
    return `${this.index}.${count}`;
  }

  private place(block: DocBlock): string {
    const id = this.nextId(this.blocks.length);
    this.blocks.push({ id, block });
    return `<div class="doc-block" ${BLOCK_ATTRIBUTE}="${id}"></div>\n`;
  }

  private codeBlock({ language, text }: CodeBlock): string | null {
    const special = specialBlockKind(language ? `language-${language}` : undefined);
    if (special?.kind === "sketch") return this.place({ kind: "sketch", source: text, page: special.page });
    if (special) return this.place({ kind: special.kind, source: text });
    if (!language) return null;
    // Highlighted when it comes near the viewport; until then it is the same text, plain.
    const id = this.nextId(this.code.length);
    this.code.push({ id, language, text });
    return `<pre><code class="language-${escapeHtml(language)}" ${CODE_ATTRIBUTE}="${id}">${escapeHtml(text)}\n</code></pre>\n`;
  }
}

const EMPTY_HEADING_ID = /<h([1-6]) id="">/g;

/**
 * Gives the headings of a rendered piece their identifiers, from `headingId` in order. Only the
 * renderer writes `<hN id="`: text and raw HTML in the page are escaped.
 */
export function withHeadingIds(piece: RenderedPiece, headingId: (text: string) => string): string {
  let next = 0;
  return piece.html.replace(EMPTY_HEADING_ID, (_, level: string) => `<h${level} id="${escapeHtml(headingId(piece.headings[next++] ?? ""))}">`);
}
