// The renderer's side of the reading view: turns a page body into HTML slices, the first about a
// screen long, and highlights code when the page asks for it. It runs in a worker; where none can
// start, the page runs it itself, pausing between slices all the same. A long page's pieces are
// shared out among helper workers; the slices still reach the page in order, and the headings
// get their identifiers here, in order, as one slugger over the whole page gives them.
import GithubSlugger from "github-slugger";
import { definitionLines } from "../../../markdown/markdownHtml";
import { pieces, type PieceSizes } from "../../../markdown/markdownPieces";
import { findConflictRegions } from "../../conflicts";
import { PieceHtml, withHeadingIds } from "./pieceHtml";
import type { FromRenderer, PageCode, RenderedPiece, RenderRequest, ToRenderer } from "./protocol";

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

/** Renders Markdown pieces of a job: the renderer itself, or a helper worker. */
export interface PieceRenderer {
  /** Pieces this renderer may have in hand at once. */
  readonly capacity: number;
  start(job: number, definitions: string): void;
  render(job: number, index: number, text: string): Promise<RenderedPiece>;
}

/** The renderer's own hand: one piece per turn, so the messages in between get through. */
class OwnRenderer implements PieceRenderer {
  readonly capacity = 1;
  private html: PieceHtml | null = null;
  private job = 0;

  constructor(private readonly pause: () => Promise<void>) {}

  start(job: number, definitions: string): void {
    this.job = job;
    this.html = new PieceHtml(definitions);
  }

  async render(job: number, index: number, text: string): Promise<RenderedPiece> {
    await this.pause();
    if (job !== this.job || !this.html) throw new Error("a newer page");
    return this.html.markdownPiece(index, text);
  }
}

type Highlight = (language: string, text: string) => string | null;

export class PageRendering {
  private current = 0;
  private highlighter: Promise<Highlight> | null = null;
  private readonly own: OwnRenderer;

  /**
   * `send` answers the page; `pause` lets the renderer take the page's next message (a newer
   * page, a cancel, a highlight request) between two pieces; `helpers` answers the helpers for a
   * page of that many characters (none for a short one).
   */
  constructor(
    private readonly send: (message: FromRenderer) => void,
    pause: () => Promise<void>,
    private readonly helpers: (length: number) => readonly PieceRenderer[] = () => [],
  ) {
    this.own = new OwnRenderer(pause);
  }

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
      const definitions = definitionLines(parts.map((part) => ("markdown" in part ? part.markdown : "")).join("\n"));
      const renderers: PieceRenderer[] = [this.own, ...this.helpers(body.length)];
      for (const renderer of renderers) renderer.start(job, definitions);
      const own = new PieceHtml(definitions);
      const slugger = new GithubSlugger();
      const source = piecesOf(parts);
      const inHand = new Map<number, { renderer: PieceRenderer; piece: Promise<RenderedPiece> }>();
      const load = (renderer: PieceRenderer) => [...inHand.values()].filter((work) => work.renderer === renderer).length;
      let exhausted = false;
      let next = 0;
      let slices = 0;
      for (;;) {
        while (!exhausted) {
          const renderer = renderers.find((candidate) => load(candidate) < candidate.capacity);
          if (!renderer) break;
          const taken = source.next();
          if (taken.done) {
            exhausted = true;
            break;
          }
          const piece = taken.value;
          const rendered =
            "conflict" in piece
              ? Promise.resolve(own.conflictPiece(piece.index, piece.conflict))
              : // A helper that fails leaves its piece to the renderer's own hand.
                renderer.render(job, piece.index, piece.text).catch(() => this.own.render(job, piece.index, piece.text));
          // Work of a page left behind is never waited for; its failure is no news.
          rendered.catch(() => {});
          inHand.set(piece.index, { renderer, piece: rendered });
        }
        const work = inHand.get(next);
        if (!work) break;
        const piece = await work.piece;
        inHand.delete(next++);
        if (this.current !== job) return;
        if (piece.html.trim() === "" && piece.blocks.length === 0) continue;
        this.send({
          type: "slice",
          job,
          index: slices++,
          html: withHeadingIds(piece, (text) => slugger.slug(text)),
          blocks: piece.blocks,
          code: piece.code,
          opensWithGap: piece.opensWithGap,
          estimatedHeight: piece.estimatedHeight,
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
