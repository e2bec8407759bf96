// The renderer's side of the reading view: turns a page body into HTML slices, the first about a
// screen long, and highlights code when the page asks for it. It runs in a worker; where none can
// start, the page runs it itself, pausing between slices all the same.
import { escapeHtml } from "../../../markdown/htmlText";
import { MarkdownHtml, type CodeBlock } from "../../../markdown/markdownHtml";
import { splitIntoPieces, type PieceSizes } from "../../../markdown/markdownPieces";
import { findConflictRegions } from "../../editor/rich/conflictRegions";
import { specialBlockKind } from "../codeBlocks";
import {
  BLOCK_ATTRIBUTE,
  CODE_ATTRIBUTE,
  IMAGE_ATTRIBUTE,
  LINK_ATTRIBUTE,
  type DocBlock,
  type FromRenderer,
  type RenderRequest,
  type ToRenderer,
} from "./protocol";

export const PIECE_SIZES: PieceSizes = { first: 4_000, rest: 6_000 };

// Highlighting a block this long would take the highlighter seconds and the page a long task to
// take in; such a block stays plain text.
const LONGEST_HIGHLIGHTED_CODE = 200_000;

type Part = { markdown: string } | { conflict: { ours: string; theirs: string } };

/** The body as Markdown runs and, when asked, the git conflict regions between them. */
function partsOf(body: string, conflicts: boolean): Part[] {
  if (!conflicts) return [{ markdown: body }];
  const parts: Part[] = [];
  let at = 0;
  for (const region of findConflictRegions(body)) {
    if (region.start > at) parts.push({ markdown: body.slice(at, region.start) });
    parts.push({ conflict: { ours: region.ours, theirs: region.theirs } });
    at = region.end;
  }
  if (at < body.length) parts.push({ markdown: body.slice(at) });
  return parts;
}

const titleAttribute = (title: string | null) => (title ? ` title="${escapeHtml(title)}"` : "");

/** One job's HTML, with the blocks and code it leaves for the page. */
class JobHtml {
  readonly code = new Map<number, CodeBlock>();
  private blocks: { id: number; block: DocBlock }[] = [];
  private nextBlock = 0;
  readonly markdown = new MarkdownHtml({
    gfm: true,
    rules: {
      linkAttributes: (href, title) => ` ${LINK_ATTRIBUTE}="${escapeHtml(href)}"${titleAttribute(title)}`,
      image: (src, alt, title) => `<img ${IMAGE_ATTRIBUTE}="${escapeHtml(src)}" alt="${escapeHtml(alt)}"${titleAttribute(title)}>`,
      codeBlock: (block) => this.codeBlock(block),
    },
  });

  /** The placeholder of a block; the slice being rendered carries the block itself. */
  place(block: DocBlock): string {
    const id = this.nextBlock++;
    this.blocks.push({ id, block });
    return `<div class="doc-block" ${BLOCK_ATTRIBUTE}="${id}"></div>\n`;
  }

  /** The blocks placed since the last call. */
  takeBlocks(): { id: number; block: DocBlock }[] {
    const taken = this.blocks;
    this.blocks = [];
    return taken;
  }

  private codeBlock({ language, text }: CodeBlock): string | null {
    const special = specialBlockKind(language ? `language-${language}` : undefined);
    if (special?.kind === "sketch") return this.place({ kind: "sketch", source: text, page: special.page });
    if (special) return this.place({ kind: special.kind, source: text });
    if (!language) return null;
    // Highlighted when it comes near the viewport; until then it is the same text, plain.
    const id = this.code.size;
    this.code.set(id, { language, text });
    return `<pre><code class="language-${escapeHtml(language)}" ${CODE_ATTRIBUTE}="${id}">${escapeHtml(text)}\n</code></pre>\n`;
  }
}

type Highlight = (language: string, text: string) => string | null;

export class PageRendering {
  private current = 0;
  private job: JobHtml | null = null;
  private highlighter: Promise<Highlight> | null = null;

  /**
   * `send` answers the page; `pause` lets the renderer take the page's next message (a newer
   * page, a cancel, a highlight request) between two slices.
   */
  constructor(
    private readonly send: (message: FromRenderer) => void,
    private readonly pause: () => Promise<void>,
  ) {}

  receive(message: ToRenderer): void {
    if (message.type === "render") {
      void this.run(message);
    } else if (message.type === "cancel") {
      if (message.job === this.current) this.stop();
    } else {
      void this.highlight(message.job, message.ids);
    }
  }

  private stop(): void {
    this.current = 0;
    this.job = null;
  }

  private async run({ job, body, conflicts }: RenderRequest): Promise<void> {
    this.current = job;
    const html = new JobHtml();
    this.job = html;
    try {
      const parts = partsOf(body, conflicts);
      html.markdown.learnDefinitions(parts.map((part) => ("markdown" in part ? part.markdown : "")).join("\n"));
      let index = 0;
      for (const part of parts) {
        const pieces = "markdown" in part ? splitIntoPieces(part.markdown, index === 0 ? PIECE_SIZES : { first: PIECE_SIZES.rest, rest: PIECE_SIZES.rest }) : [null];
        for (const piece of pieces) {
          const rendered =
            piece === null && "conflict" in part
              ? { html: html.place({ kind: "conflict", ...part.conflict }), opensWithGap: false, estimatedHeight: conflictHeight(part.conflict) }
              : html.markdown.render(piece ?? "");
          const blocks = html.takeBlocks();
          if (rendered.html.trim() === "" && blocks.length === 0) continue;
          this.send({ type: "slice", job, index: index++, html: rendered.html, blocks, opensWithGap: rendered.opensWithGap, estimatedHeight: rendered.estimatedHeight });
          await this.pause();
          if (this.current !== job) return;
        }
      }
      this.send({ type: "done", job, slices: index });
    } catch (error) {
      if (this.current === job) this.send({ type: "failed", job, message: error instanceof Error ? error.message : String(error) });
    }
  }

  private async highlight(job: number, ids: number[]): Promise<void> {
    // The highlighter and its grammars load with the first code block that needs them.
    this.highlighter ??= import("../../../markdown/codeHighlight").then((module) => module.highlightCode);
    const highlight = await this.highlighter;
    const html = this.job;
    if (job !== this.current || !html) return;
    const code = ids.map((id) => {
      const block = html.code.get(id);
      const highlighted = block && block.text.length <= LONGEST_HIGHLIGHTED_CODE ? highlight(block.language, block.text) : null;
      return { id, html: highlighted };
    });
    this.send({ type: "highlighted", job, code });
  }
}

function conflictHeight({ ours, theirs }: { ours: string; theirs: string }): number {
  const lines = Math.min(12, Math.max(ours.split("\n").length, theirs.split("\n").length));
  return 120 + lines * 18;
}
