// A page body's Markdown as the editor's HTML, one top-level block at a time, each block with the
// place in the body it was read from, so the editor can write an untouched block back as its own
// bytes. Pieces that must stay whole (conflict regions, sketch fences, blocks the editor cannot
// show) go round the Markdown converter as placeholders; the converter's output is finished in an
// inert document, never in the live page. The way each piece was written (its bullet, emphasis
// character, fence, heading style) travels with it as data-md-* attributes.
import { Lexer, Marked, type Token, type Tokens, type TokensList } from "marked";
import { editorNodes } from "./editorNodes";
import { withLfLineEnds } from "./lineEnds";
import { isActivePlaceholder, MarkdownSlots, withActiveSlots } from "./markdownSlots";
import { NO_PAGE, type PageContext } from "./pageContext";
import { DEFAULT_STYLE, pageStyleOf, type PageStyle } from "./pageStyle";
import { isFootnoteDefinition, verbatimBlockHtml } from "./verbatimBlock";

/** Reference definitions: the normalised label → address and title. */
export type LinkDefinitions = Record<string, { href: string; title: string }>;

export interface BlockReading {
  /** Where the block stands in the body: from its first character to the end of its last line. */
  start: number;
  end: number;
  /** The block's editor HTML, inside a holder element of an inert document. */
  holder: HTMLElement;
  /** For a list or a table, where each item or row stands in the body; null for other blocks. */
  parts: { start: number; end: number }[] | null;
}

export interface PageReading {
  body: string;
  blocks: BlockReading[];
  links: LinkDefinitions;
  style: PageStyle;
}

let shared: Marked | null = null;
let inert: Document | null = null;

/** The converter with every node's rules, made on first use (see editorNodes). */
function converter(): Marked {
  if (shared) return shared;
  shared = new Marked({ gfm: true, breaks: false, async: false });
  for (const node of editorNodes()) if (node.fromMarkdown.renderer) shared.use({ renderer: node.fromMarkdown.renderer });
  // Consulted before the nodes' rules: a placeholder block is left for its piece's HTML.
  shared.use({
    renderer: {
      html(token: Tokens.HTML | Tokens.Tag) {
        return "block" in token && token.block && isActivePlaceholder(token.text) ? token.text : false;
      },
    },
  });
  return shared;
}

interface BlockTokens {
  tokens: Token[];
  start: number;
  end: number;
  /** The block is kept as written, whatever its tokens say (a footnote definition). */
  verbatim: boolean;
}

/**
 * The top-level tokens as blocks with their offsets. A footnote definition's further paragraphs
 * are indented; the converter reads them as indented code. They belong to the definition.
 */
function blocksOf(tokens: Token[]): BlockTokens[] {
  const blocks: BlockTokens[] = [];
  let at = 0;
  for (const token of tokens) {
    const start = at;
    at += token.raw.length;
    if (token.type === "space") continue;
    const last = blocks[blocks.length - 1];
    if (last?.verbatim && token.type === "code" && token.codeBlockStyle === "indented") {
      last.end = at;
      last.tokens.push(token);
      continue;
    }
    const footnote = (token.type === "paragraph" || token.type === "def") && isFootnoteDefinition(token.raw);
    blocks.push({ tokens: [token], start, end: at, verbatim: footnote });
  }
  return blocks;
}

/** The end of `text`'s block that ends at `end`, without its last line end and blank lines. */
function trimmedEnd(text: string, start: number, end: number): number {
  let cut = end;
  while (cut > start) {
    let line = cut;
    while (line > start && (text[line - 1] === " " || text[line - 1] === "\t")) line--;
    if (line > start && text[line - 1] === "\n") cut = line - 1;
    else break;
  }
  return cut;
}

/** Where each item of a list or row of a table stands, as offsets of the converter's text. */
function partsOf(token: Token, start: number, text: string): { start: number; end: number }[] | null {
  if (token.type === "list") {
    const parts: { start: number; end: number }[] = [];
    let at = start;
    for (const item of (token as Tokens.List).items) {
      if (!text.startsWith(item.raw, at)) return null;
      parts.push({ start: at, end: trimmedEnd(text, at, at + item.raw.length) });
      at += item.raw.length;
    }
    return parts;
  }
  if (token.type === "table") {
    // A row of a table is one line; the second line (the column line) belongs to no row.
    const lines: { start: number; end: number }[] = [];
    const end = trimmedEnd(text, start, start + token.raw.length);
    for (let at = start; at <= end; ) {
      const feed = text.indexOf("\n", at);
      const lineEnd = feed === -1 || feed > end ? end : feed;
      lines.push({ start: at, end: lineEnd });
      at = lineEnd + 1;
    }
    const table = token as Tokens.Table;
    if (lines.length !== table.rows.length + 2) return null;
    return [lines[0], ...lines.slice(2)];
  }
  return null;
}

/** A footnote reference is text, not a link, and a footnote definition defines no link. */
function keepFootnotesAsText(tokens: TokensList): void {
  for (const label of Object.keys(tokens.links)) if (label.startsWith("^")) delete tokens.links[label];
  converter().walkTokens(tokens, (token) => {
    if (token.type === "link" && /^\[\^[^\]]+\](?:\[\])?$/.test(token.raw)) {
      const text = token.raw;
      for (const key of Object.keys(token)) delete (token as unknown as Record<string, unknown>)[key];
      Object.assign(token, { type: "text", raw: text, text, escaped: false });
    }
  });
}

function walkAll(tokens: Token[], visit: (token: Token) => void): void {
  converter().walkTokens(tokens, visit);
}

/**
 * Reads `markdown` block by block. `links` are reference definitions from elsewhere in the page
 * (a block read on its own still resolves the page's references); `withStyle` also works out how
 * the page writes things.
 */
export function readMarkdown(
  markdown: string,
  page: PageContext = NO_PAGE,
  options: { links?: LinkDefinitions; withStyle?: boolean } = {},
): PageReading {
  const lf = withLfLineEnds(markdown);
  const slots = new MarkdownSlots();
  let text = lf.text;
  for (const node of editorNodes()) if (node.fromMarkdown.slot) text = node.fromMarkdown.slot(text, slots);
  const toLf = slots.sourceOffsets(text);
  const toBody = (offset: number) => lf.toSource(toLf(offset));

  const lexer = new Lexer(converter().defaults);
  if (options.links) Object.assign(lexer.tokens.links, options.links);
  const tokens = lexer.lex(text);
  keepFootnotesAsText(tokens);
  const links: LinkDefinitions = {};
  for (const [label, definition] of Object.entries(tokens.links)) links[label] = { href: definition.href ?? "", title: definition.title ?? "" };

  const found: { block: BlockTokens; html: string; parts: { start: number; end: number }[] | null }[] = [];
  withActiveSlots(slots, () => {
    for (const block of blocksOf(tokens)) {
      const end = trimmedEnd(text, block.start, block.end);
      const html = block.verbatim
        ? verbatimBlockHtml(slots.restore(text.slice(block.start, end)))
        : converter().parser(block.tokens);
      const parts = block.tokens.length === 1 ? partsOf(block.tokens[0], block.start, text) : null;
      found.push({ block: { ...block, end }, html: slots.fill(html), parts });
    }
  });

  // An inert document: nothing in it loads or runs.
  inert ??= document.implementation.createHTMLDocument("");
  const root = inert.createElement("div");
  const holders = found.map((piece) => {
    const holder = inert!.createElement("div");
    holder.innerHTML = piece.html;
    root.appendChild(holder);
    return holder;
  });
  const html = found.map((piece) => piece.html).join("");
  for (const node of editorNodes()) {
    const finish = node.fromMarkdown.finish;
    if (finish && finish.when.some((piece) => html.includes(piece))) finish.run(root, page);
  }

  return {
    body: markdown,
    blocks: found.map((piece, index) => ({
      start: toBody(piece.block.start),
      end: toBody(piece.block.end),
      holder: holders[index],
      parts: piece.parts?.map((part) => ({ start: toBody(part.start), end: toBody(part.end) })) ?? null,
    })),
    links,
    style: options.withStyle ? pageStyleOf(tokens, markdown, walkAll) : DEFAULT_STYLE,
  };
}

/** The whole body as one piece of editor HTML. */
export function markdownToEditorHtml(markdown: string, page: PageContext = NO_PAGE): string {
  return readMarkdown(markdown, page)
    .blocks.map((block) => block.holder.innerHTML)
    .join("");
}
