// The program's Markdown renderer: Markdown text into an HTML string, with no DOM, so it runs in a
// worker as well as in the page. The reading view renders page bodies with it (GitHub extensions
// on) and the updater shows release notes with it (GitHub extensions off).
//
// Raw HTML in the text is shown as text (but for the <u> pairs the rich editor writes for
// underline); link and image addresses pass `filterUrl`; every heading gets an identifier from a
// slugger that counts the headings of the whole text, at every level.
import { Lexer, Parser, Renderer, type Links, type MarkedOptions, type Token, type Tokens } from "marked";
import { HeadingSlugger } from "./headingSlugger";
import { decodeEntities, escapeHtml, escapeKeepingEntities } from "./htmlText";
import { definitionLines, LinkDefinitions } from "./linkDefinitions";
import { QuickTokenizer } from "./quickTokenizer";
import { markCellBreaks, type CellBreak } from "./cellBreaks";
import { markUnderlinePairs, type PairedTag } from "./underlinePairs";
import { filterUrl } from "./urlFilter";

export interface CodeBlock {
  /** The first word of the fence's info string; empty when there is none. */
  language: string;
  /** The block's text, without the line feed before the closing fence. */
  text: string;
}

/** Where a caller draws elements by its own rules; each answers HTML. */
export interface MarkdownHtmlRules {
  /** The attributes of a link's `a` element (a leading space each), from its filtered address. */
  linkAttributes?: (href: string, title: string | null) => string;
  /** A picture's `img` element, from its filtered address. */
  image?: (src: string, alt: string, title: string | null) => string;
  /** A whole code block, or null to draw it as code. */
  codeBlock?: (block: CodeBlock) => string | null;
}

export interface MarkdownHtmlOptions {
  /** GitHub-flavoured tables, task lists, strikethrough and autolinks. */
  gfm: boolean;
  /**
   * A heading's identifier from the text it shows. By default a slugger that counts the headings
   * of everything this renderer renders.
   */
  headingId?: (text: string) => string;
  /** Highlighted HTML of code that names its language, or null to show it plain. */
  highlight?: (language: string, text: string) => string | null;
  rules?: MarkdownHtmlRules;
}

/** One rendered piece of a text. */
export interface RenderedPiece {
  html: string;
  /** The piece begins with a heading or a rule, whose top margin is the gap before it. */
  opensWithGap: boolean;
  /** A rough height in CSS pixels at the reading width, for a piece not laid out yet. */
  estimatedHeight: number;
}

// Diagram and sketch blocks are drawn by their own components; highlighting them would only
// produce "unknown language" notices.
const PLAIN_LANGUAGES = new Set(["mermaid", "bpmn", "fendra"]);

const attribute = (name: string, value: string | null | undefined) =>
  value ? ` ${name}="${escapeKeepingEntities(value)}"` : "";

/**
 * A heading's text as readers see it, which its identifier is made from: HTML tags and pictures
 * contribute nothing, entities and escapes are decoded (the tree and "On this page" read
 * headings the same way).
 */
function shownText(tokens: readonly Token[], decode: (text: string) => string = decodeEntities): string {
  let text = "";
  for (const token of tokens) {
    switch (token.type) {
      case "html":
      case "image":
      case "br":
        break;
      case "escape":
      case "codespan":
        text += token.text;
        break;
      default:
        text += "tokens" in token && token.tokens ? shownText(token.tokens, decode) : decode(token.raw);
    }
  }
  return text;
}

class PageRenderer extends Renderer {
  constructor(
    private readonly settings: MarkdownHtmlOptions,
    private readonly headingId: (text: string) => string,
  ) {
    super();
  }

  override html(token: Tokens.HTML | Tokens.Tag): string {
    if ((token as PairedTag).underline) return token.text.toLowerCase();
    if ((token as CellBreak).cellBreak) return "<br>";
    return escapeHtml(token.text);
  }

  override heading({ tokens, depth }: Tokens.Heading): string {
    const id = this.headingId(shownText(tokens));
    return `<h${depth} id="${escapeHtml(id)}">${this.parser.parseInline(tokens)}</h${depth}>\n`;
  }

  override code({ text, lang }: Tokens.Code): string {
    const language = /^\S*/.exec((lang ?? "").trim())?.[0] ?? "";
    const source = text.endsWith("\n") ? text.slice(0, -1) : text;
    const own = this.settings.rules?.codeBlock?.({ language, text: source });
    if (own != null) return own;
    const highlight = this.settings.highlight;
    if (!language) return `<pre><code>${escapeHtml(source)}\n</code></pre>\n`;
    const plain = PLAIN_LANGUAGES.has(language) || !highlight;
    const body = (plain ? null : highlight(language, source)) ?? escapeHtml(source);
    const className = plain ? `language-${language}` : `hljs language-${language}`;
    return `<pre><code class="${escapeHtml(className)}">${body}\n</code></pre>\n`;
  }

  override list(token: Tokens.List): string {
    const tag = token.ordered ? "ol" : "ul";
    const start = token.ordered && token.start !== 1 && token.start !== "" ? ` start="${token.start}"` : "";
    const tasks = token.items.some((item) => item.task) ? ' class="contains-task-list"' : "";
    const items = token.items.map((item) => this.listitem(item)).join("");
    return `<${tag}${start}${tasks}>\n${items}</${tag}>\n`;
  }

  override listitem(item: Tokens.ListItem): string {
    const className = item.task ? ' class="task-list-item"' : "";
    return `<li${className}>${this.parser.parse(item.tokens)}</li>\n`;
  }

  override checkbox({ checked }: Tokens.Checkbox): string {
    return `<input type="checkbox" disabled=""${checked ? ' checked=""' : ""}> `;
  }

  override tablecell(token: Tokens.TableCell): string {
    const tag = token.header ? "th" : "td";
    const align = token.align ? ` style="text-align:${token.align}"` : "";
    return `<${tag}${align}>${this.parser.parseInline(token.tokens)}</${tag}>\n`;
  }

  override link({ href, title, tokens, autolink }: Tokens.Link): string {
    const text = this.parser.parseInline(tokens);
    const address = filterUrl(pageAddress(href, autolink === true), "href", "a");
    const attributes = this.settings.rules?.linkAttributes
      ? this.settings.rules.linkAttributes(address, title ?? null)
      : ` href="${escapeHtml(address)}"${attribute("title", title)}`;
    return `<a${attributes}>${text}</a>`;
  }

  override image({ href, title, text, tokens }: Tokens.Image): string {
    const alt = tokens ? this.parser.parseInline(tokens, this.parser.textRenderer) : text;
    const source = filterUrl(pageAddress(href, false), "src", "img");
    if (this.settings.rules?.image) return this.settings.rules.image(source, decodeEntities(alt), title ?? null);
    return `<img src="${escapeHtml(source)}" alt="${escapeKeepingEntities(alt)}"${attribute("title", title)}>`;
  }
}

/**
 * An address as the page's HTML carries it: its character references decoded (so the filter sees
 * the scheme the element would get: "javascript&colon;" is "javascript:"), then non-ASCII and
 * spaces percent-encoded. An autolink's text is literal.
 */
function pageAddress(href: string, literal: boolean): string {
  try {
    return encodeURI(literal ? href : decodeEntities(href)).replace(/%25([0-9a-f]{2})/gi, "%$1");
  } catch {
    return "";
  }
}

export { definitionLines };

/**
 * Renders a text piece by piece: headings are numbered across the pieces, and every piece sees
 * the link definitions of the whole text.
 */
export class MarkdownHtml {
  private readonly markedOptions: MarkedOptions;
  private definitions = new LinkDefinitions("");
  private links: Links = Object.create(null);

  constructor(options: MarkdownHtmlOptions) {
    const slugger = new HeadingSlugger();
    const headingId = options.headingId ?? ((text: string) => slugger.slug(text));
    this.markedOptions = { gfm: options.gfm, breaks: false, async: false, renderer: new PageRenderer(options, headingId) };
  }

  /** Learns the link definitions of the whole text before its pieces are rendered. */
  learnDefinitions(text: string): void {
    this.useDefinitions(definitionLines(text));
  }

  /** Learns link definitions from their lines (as `definitionLines` answers them). */
  useDefinitions(lines: string): void {
    this.definitions = new LinkDefinitions(lines);
    this.links = Object.create(null);
  }

  /** Reads the definitions a piece may use, the first time one of them is needed. */
  private learnFor(piece: string): void {
    const lines = this.definitions.takeFor(piece);
    if (!lines) return;
    const links = this.lexer().lex(lines).links;
    for (const tag of Object.keys(links)) this.links[tag] ??= links[tag];
  }

  private lexer(): Lexer {
    return new Lexer({ ...this.markedOptions, tokenizer: new QuickTokenizer() });
  }

  render(piece: string): RenderedPiece {
    this.learnFor(piece);
    const lexer = this.lexer();
    Object.assign(lexer.tokens.links, this.links);
    const tokens = lexer.lex(piece);
    markUnderlinePairs(tokens);
    markCellBreaks(tokens);
    const html = new Parser({ ...this.markedOptions }).parse(tokens);
    const first = tokens.find((token) => token.type !== "space");
    return {
      html,
      opensWithGap: first?.type === "heading" || first?.type === "hr",
      estimatedHeight: estimateHeight(tokens),
    };
  }
}

const LINE_PX = 27;
const CHARS_PER_LINE = 80;

function estimateHeight(tokens: readonly Token[]): number {
  let height = 0;
  for (const token of tokens) {
    const lines = Math.max(1, Math.ceil(token.raw.length / CHARS_PER_LINE));
    if (token.type === "code") height += token.raw.split("\n").length * 21 + 20;
    else if (token.type === "heading") height += 60;
    else if (token.type === "space") continue;
    else height += lines * LINE_PX + 16;
  }
  return Math.round(height);
}

/**
 * The text of each top-level heading of `markdown` (GitHub extensions on), as the reading view
 * makes its identifier from it; `decode` turns the text's entities into what they stand for.
 */
export function headingTexts(markdown: string, decode?: (text: string) => string): string[] {
  const tokens = new Lexer({ gfm: true, breaks: false, async: false, tokenizer: new QuickTokenizer() }).lex(markdown);
  return tokens.flatMap((token) => (token.type === "heading" ? [shownText((token as Tokens.Heading).tokens, decode)] : []));
}

/** The whole text in one go, for short texts (release notes). */
export function markdownToHtml(text: string, options: MarkdownHtmlOptions): string {
  return new MarkdownHtml(options).render(text).html;
}
