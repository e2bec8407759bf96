// The renderer's side of the reading view: turns a page body into HTML slices, the first about a
// screen long, and highlights code when the page asks for it. It runs in a worker for a long page;
// a short page, or any page where no worker can start, the page runs itself, pausing between
// slices all the same. The headings get their
// identifiers in order, as one slugger over the whole page gives them.
//
// One renderer alone: helper workers sharing a long page's pieces did not pay. In this engine
// scripts running side by side on several threads each ran several times slower, and the
// renderer alone now answers slices faster than the page can take them in.
import { HeadingSlugger } from "../../../markdown/headingSlugger";
import { definitionLines } from "../../../markdown/markdownHtml";
import { pieces, type PieceSizes } from "../../../markdown/markdownPieces";
import { findConflictRegions } from "../../conflicts";
import { PieceHtml, withHeadingIds } from "./pieceHtml";
import type { FromRenderer, PageCode, RenderRequest, ToRenderer } from "./protocol";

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

type Piece = { index: number; text: string } | { index: number; conflict: { ours: string; theirs: string } };

function* piecesOf(parts: Part[]): Generator<Piece> {
  let index = 0;
  for (const part of parts) {
    if ("conflict" in part) {
      yield { index: index++, conflict: part.conflict };
      continue;
    }
    for (const text of pieces(part.markdown, index === 0 ? PIECE_SIZES : { first: PIECE_SIZES.rest, rest: PIECE_SIZES.rest })) {
      yield { index: index++, text };
    }
  }
}

type Highlight = (language: string, text: string) => string | null;

export class PageRendering {
  private current = 0;
  private highlighter: Promise<Highlight> | null = null;

  /**
   * `send` answers the page; `pause` lets the renderer take the page's next message (a newer
   * page, a cancel, a highlight request) between two pieces.
   */
  constructor(
    private readonly send: (message: FromRenderer) => void,
    private readonly pause: () => Promise<void>,
  ) {}

  receive(message: ToRenderer): void {
    if (message.type === "render") void this.run(message);
    else if (message.type === "cancel") {
      if (message.job === this.current) this.current = 0;
    } else void this.highlight(message.job, message.code);
  }

  private async run({ job, body, conflicts }: RenderRequest): Promise<void> {
    this.current = job;
    try {
      const parts = partsOf(body, conflicts);
      const html = new PieceHtml(definitionLines(parts.map((part) => ("markdown" in part ? part.markdown : "")).join("\n")));
      const slugger = new HeadingSlugger();
      let slices = 0;
      for (const piece of piecesOf(parts)) {
        await this.pause();
        if (this.current !== job) return;
        const rendered = "conflict" in piece ? html.conflictPiece(piece.index, piece.conflict) : html.markdownPiece(piece.index, piece.text);
        if (rendered.html.trim() === "" && rendered.blocks.length === 0) continue;
        this.send({
          type: "slice",
          job,
          index: slices++,
          html: withHeadingIds(rendered, (text) => slugger.slug(text)),
          blocks: rendered.blocks,
          code: rendered.code,
          opensWithGap: rendered.opensWithGap,
          estimatedHeight: rendered.estimatedHeight,
        });
      }
      this.send({ type: "done", job, slices });
    } catch (error) {
      if (this.current === job) this.send({ type: "failed", job, message: error instanceof Error ? error.message : String(error) });
    }
  }

  private async highlight(job: number, code: PageCode[]): Promise<void> {
    // The highlighter and its grammars load with the first code block that needs them.
    this.highlighter ??= import("../../../markdown/codeHighlight").then((module) => module.highlightCode);
    const highlight = await this.highlighter;
    if (job !== this.current) return;
    this.send({
      type: "highlighted",
      job,
      code: code.map(({ id, language, text }) => ({ id, html: text.length <= LONGEST_HIGHLIGHTED_CODE ? highlight(language, text) : null })),
    });
  }
}
