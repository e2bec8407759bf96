// A page body's Markdown as the editor's HTML, one top-level block at a time, each block with the
// place in the body it was read from, so the editor can write an untouched block back as its own
// bytes. Pieces that must stay whole (conflict regions, sketch fences, blocks the editor cannot
// show) go round the Markdown converter as placeholders; the converter's output is finished in an
// inert document, never in the live page. The way each piece was written (its bullet, emphasis
// character, fence, heading style) travels with it as data-md-* attributes.
import { Lexer, Marked, Renderer, type Token, type Tokens, type TokensList } from "marked";
import { slotConflictRegions } from "./conflictBlock";
import { escapeHtml } from "./escapeHtml";
import { slotFendraFences } from "./fendraBlock";
import { isRefusedImageSource, showImagesFromFiles } from "./image";
import { withLfLineEnds } from "./lineEnds";
import { isSafeLinkAddress, linkFormOf } from "./link";
import { listHints, markListTightness, openItemsWithParagraph } from "./lists";
import { MarkdownSlots } from "./markdownSlots";
import { NO_PAGE, type PageContext } from "./pageContext";
import { DEFAULT_STYLE, pageStyleOf, type PageStyle } from "./pageStyle";
import { SOFT_BREAK_HTML } from "./softBreak";
import { markTaskLists } from "./taskItem";
import { frontMatterLikeLength, isFootnoteDefinition, verbatimBlockHtml } from "./verbatimBlock";
import { verbatimInlineHtml } from "./verbatimInline";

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

// The converter runs synchronously, so the slots of the conversion under way can sit here.
let activeSlots: MarkdownSlots | null = null;
let inert: Document | null = null;

/** Like escapeHtml, but an entity the converter left in the text stays an entity. */
function escapeText(text: string): string {
  return text.replace(/&(?!#?\w+;)|[<>"]/g, (c) => (c === "&" ? "&amp;" : c === "<" ? "&lt;" : c === ">" ? "&gt;" : "&quot;"));
}

/** `html` with the given attributes on its first element. */
function withHints(html: string, hints: Record<string, string | null | undefined>): string {
  const attributes = Object.entries(hints)
    .filter((entry): entry is [string, string] => typeof entry[1] === "string")
    .map(([name, value]) => ` ${name}="${escapeHtml(value)}"`)
    .join("");
  return attributes ? html.replace(/^<([A-Za-z][A-Za-z0-9]*)/, `<$1${attributes}`) : html;
}

const UNDERLINE_TAG = /^<\/?u\s*>$/i;
const standard = Renderer.prototype;

const converter = new Marked({ gfm: true, breaks: false, async: false });
converter.use({
  renderer: {
    html(token: Tokens.HTML | Tokens.Tag) {
      if ("block" in token && token.block) {
        if (activeSlots?.isPlaceholder(token.text)) return token.text;
        return verbatimBlockHtml(activeSlots ? activeSlots.restore(token.raw) : token.raw);
      }
      if (UNDERLINE_TAG.test(token.text)) return token.text;
      return verbatimInlineHtml(token.raw);
    },
    def(token: Tokens.Def) {
      return verbatimBlockHtml(token.raw);
    },
    paragraph(token: Tokens.Paragraph) {
      if (isFootnoteDefinition(token.raw)) return verbatimBlockHtml(token.raw);
      return false;
    },
    heading(token: Tokens.Heading) {
      const html = standard.heading.call(this, token);
      const lines = token.raw.replace(/\n+$/, "").split("\n");
      if (/^ {0,3}#/.test(lines[0])) return html;
      // An underline as long as the title's last line is drawn to fit the title when it changes.
      const underline = lines[lines.length - 1].trim();
      const title = (lines[lines.length - 2] ?? "").trim();
      return withHints(html, { "data-md-setext": underline.length === title.length ? underline[0] : underline });
    },
    hr(token: Tokens.Hr) {
      return withHints(standard.hr.call(this, token), { "data-md-rule": token.raw.trim() });
    },
    code(token: Tokens.Code) {
      const info = (token.lang ?? "").trim();
      const language = /^\S*/.exec(info)?.[0] ?? "";
      // The converter keeps one line feed too many at the end of the text; the rest are lines.
      const text = token.text.replace(/\n$/, "");
      const fence = /^ {0,3}(`{3,}|~{3,})/.exec(token.raw)?.[1] ?? "    ";
      const infoAttr = info ? ` data-info="${escapeHtml(info)}"` : "";
      const classAttr = language ? ` class="language-${escapeHtml(language)}"` : "";
      return `<pre${infoAttr} data-md-fence="${fence}"><code${classAttr}>${escapeHtml(text)}</code></pre>\n`;
    },
    table(token: Tokens.Table) {
      return withHints(standard.table.call(this, token), { "data-md-columns": token.raw.split("\n")[1]?.trim() ?? null });
    },
    list(token: Tokens.List) {
      return withHints(standard.list.call(this, token), listHints(token));
    },
    strong(token: Tokens.Strong) {
      return withHints(standard.strong.call(this, token), { "data-md-delim": token.raw.slice(0, 2) });
    },
    em(token: Tokens.Em) {
      return withHints(standard.em.call(this, token), { "data-md-delim": token.raw[0] });
    },
    del(token: Tokens.Del) {
      return withHints(standard.del.call(this, token), { "data-md-delim": token.raw.startsWith("~~") ? "~~" : "~" });
    },
    br(token: Tokens.Br) {
      const ending = /^(\\| {2,})\n/.exec(token.raw)?.[1] ?? null;
      return withHints(standard.br.call(this, token), { "data-md-break": ending });
    },
    link(token: Tokens.Link) {
      // A link without text has nothing in the editor to carry it; one whose scheme is not a safe
      // one must not become a live link. Either stays as it was written.
      if (token.text === "" && (!token.tokens || token.tokens.length === 0)) return verbatimInlineHtml(token.raw);
      if (!isSafeLinkAddress(token.href ?? "")) return verbatimInlineHtml(token.raw);
      return withHints(standard.link.call(this, token), linkFormOf(token.raw));
    },
    image(token: Tokens.Image) {
      if (isRefusedImageSource(token.href)) return verbatimInlineHtml(token.raw);
      return withHints(standard.image.call(this, token), linkFormOf(token.raw.slice(1)));
    },
    text(token: Tokens.Text | Tokens.Escape) {
      if ("tokens" in token && token.tokens) return false;
      const text = "escaped" in token && token.escaped ? token.text : escapeText(token.text);
      return text.replace(/ *\n */g, SOFT_BREAK_HTML);
    },
  },
});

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

function slotFrontMatterLike(text: string, slots: MarkdownSlots): string {
  const lead = /^(?:[ \t]*\n)*/.exec(text)?.[0] ?? "";
  const length = frontMatterLikeLength(text.slice(lead.length));
  if (length === 0) return text;
  const source = text.slice(lead.length, lead.length + length);
  return lead + slots.add(verbatimBlockHtml(slots.restore(source)), source) + text.slice(lead.length + length);
}

/** A footnote reference is text, not a link, and a footnote definition defines no link. */
function keepFootnotesAsText(tokens: TokensList): void {
  for (const label of Object.keys(tokens.links)) if (label.startsWith("^")) delete tokens.links[label];
  converter.walkTokens(tokens, (token) => {
    if (token.type === "link" && /^\[\^[^\]]+\](?:\[\])?$/.test(token.raw)) {
      const text = token.raw;
      for (const key of Object.keys(token)) delete (token as unknown as Record<string, unknown>)[key];
      Object.assign(token, { type: "text", raw: text, text, escaped: false });
    }
  });
}

/** A reference stays a reference while it leads where its definition led when the page was read. */
function noteReferenceTargets(root: ParentNode): void {
  for (const element of Array.from(root.querySelectorAll("a[data-md-label], img[data-md-label]"))) {
    element.setAttribute("data-md-target", element.getAttribute(element.tagName === "A" ? "href" : "src") ?? "");
  }
}

function walkAll(tokens: Token[], visit: (token: Token) => void): void {
  converter.walkTokens(tokens, visit);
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
  let text = slotConflictRegions(lf.text, slots);
  text = slotFendraFences(text, slots);
  text = slotFrontMatterLike(text, slots);
  const toLf = slots.sourceOffsets(text);
  const toBody = (offset: number) => lf.toSource(toLf(offset));

  const lexer = new Lexer(converter.defaults);
  if (options.links) Object.assign(lexer.tokens.links, options.links);
  const tokens = lexer.lex(text);
  keepFootnotesAsText(tokens);
  const links: LinkDefinitions = {};
  for (const [label, definition] of Object.entries(tokens.links)) links[label] = { href: definition.href ?? "", title: definition.title ?? "" };

  activeSlots = slots;
  const found: { block: BlockTokens; html: string; parts: { start: number; end: number }[] | null }[] = [];
  try {
    for (const block of blocksOf(tokens)) {
      const end = trimmedEnd(text, block.start, block.end);
      const html = block.verbatim
        ? verbatimBlockHtml(slots.restore(text.slice(block.start, end)))
        : converter.parser(block.tokens);
      const parts = block.tokens.length === 1 ? partsOf(block.tokens[0], block.start, text) : null;
      found.push({ block: { ...block, end }, html: slots.fill(html), parts });
    }
  } finally {
    activeSlots = null;
  }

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
  if (html.includes("<li")) {
    markListTightness(root);
    markTaskLists(root);
    openItemsWithParagraph(root);
  }
  if (html.includes("<a") || html.includes("<img")) {
    noteReferenceTargets(root);
    showImagesFromFiles(root, page);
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
