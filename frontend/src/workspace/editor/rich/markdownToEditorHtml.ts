// A page body's Markdown as the editor's HTML. Pieces that must stay whole (conflict regions,
// sketch fences, blocks the editor cannot show) go round the Markdown converter as placeholders;
// the converter's output is finished in an inert document, never in the live page.
import { Marked, type Token, type Tokens } from "marked";
import { slotConflictRegions } from "./conflictBlock";
import { escapeHtml } from "./escapeHtml";
import { slotFendraFences } from "./fendraBlock";
import { isRefusedImageSource, showImagesFromFiles } from "./image";
import { dropUnsafeLinks } from "./link";
import { markListTightness } from "./lists";
import { MarkdownSlots } from "./markdownSlots";
import { NO_PAGE, type PageContext } from "./pageContext";
import { SOFT_BREAK_HTML } from "./softBreak";
import { markTaskLists } from "./taskItem";
import { frontMatterLikeLength, isFootnoteDefinition, verbatimBlockHtml } from "./verbatimBlock";
import { verbatimInlineHtml } from "./verbatimInline";

// The converter runs synchronously, so the slots of the conversion under way can sit here.
let activeSlots: MarkdownSlots | null = null;

/** Like escapeHtml, but an entity the converter left in the text stays an entity. */
function escapeText(text: string): string {
  return text.replace(/&(?!#?\w+;)|[<>"]/g, (c) => (c === "&" ? "&amp;" : c === "<" ? "&lt;" : c === ">" ? "&gt;" : "&quot;"));
}

const UNDERLINE_TAG = /^<\/?u\s*>$/i;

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
    code(token: Tokens.Code) {
      const info = (token.lang ?? "").trim();
      const language = /^\S*/.exec(info)?.[0] ?? "";
      const text = token.text.replace(/\n+$/, "");
      const infoAttr = info ? ` data-info="${escapeHtml(info)}"` : "";
      const classAttr = language ? ` class="language-${escapeHtml(language)}"` : "";
      return `<pre${infoAttr}><code${classAttr}>${escapeHtml(text)}\n</code></pre>\n`;
    },
    link(token: Tokens.Link) {
      // A link without text has nothing in the editor to carry it.
      if (token.text === "" && (!token.tokens || token.tokens.length === 0)) return verbatimInlineHtml(token.raw);
      return false;
    },
    image(token: Tokens.Image) {
      if (isRefusedImageSource(token.href)) return verbatimInlineHtml(token.raw);
      return false;
    },
    text(token: Tokens.Text | Tokens.Escape) {
      if ("tokens" in token && token.tokens) return false;
      const text = "escaped" in token && token.escaped ? token.text : escapeText(token.text);
      return text.replace(/ *\n */g, SOFT_BREAK_HTML);
    },
  },
});

/**
 * A footnote definition's further paragraphs are indented; the converter reads them as indented
 * code. They belong to the definition and stay with it.
 */
function keepFootnotesWhole(tokens: Token[]): Token[] {
  const out: Token[] = [];
  for (const token of tokens) {
    const last = out[out.length - 1];
    const open = (last?.type === "paragraph" || last?.type === "def") && isFootnoteDefinition(last.raw);
    if (open && (token.type === "space" || (token.type === "code" && token.codeBlockStyle === "indented"))) {
      last.raw += token.raw;
      continue;
    }
    out.push(token);
  }
  // Blank lines taken in at the end of a definition belong between it and the next block.
  for (const token of out) {
    if ((token.type === "paragraph" || token.type === "def") && isFootnoteDefinition(token.raw)) {
      token.raw = token.raw.replace(/\n+$/, "");
    }
  }
  return out;
}

function slotFrontMatterLike(text: string, slots: MarkdownSlots): string {
  const lead = /^(?:[ \t]*\n)*/.exec(text)?.[0] ?? "";
  const length = frontMatterLikeLength(text.slice(lead.length));
  if (length === 0) return text;
  const source = text.slice(lead.length, lead.length + length);
  return lead + slots.add(verbatimBlockHtml(slots.restore(source)), source) + text.slice(lead.length + length);
}

export function markdownToEditorHtml(markdown: string, page: PageContext = NO_PAGE): string {
  const slots = new MarkdownSlots();
  let text = slotConflictRegions(markdown, slots);
  text = slotFendraFences(text, slots);
  text = slotFrontMatterLike(text, slots);
  activeSlots = slots;
  let html: string;
  try {
    const tokens = converter.lexer(text);
    // A footnote definition is no link definition: its references stay as written.
    for (const label of Object.keys(tokens.links)) if (label.startsWith("^")) delete tokens.links[label];
    converter.walkTokens(tokens, (token) => {
      if (token.type === "link" && /^\[\^[^\]]+\](?:\[\])?$/.test(token.raw)) {
        const text = token.raw;
        for (const key of Object.keys(token)) delete (token as unknown as Record<string, unknown>)[key];
        Object.assign(token, { type: "text", raw: text, text, escaped: false });
      }
    });
    const kept = keepFootnotesWhole(tokens);
    html = converter.parser(Object.assign(kept, { links: tokens.links }));
  } finally {
    activeSlots = null;
  }
  const doc = new DOMParser().parseFromString(`<!DOCTYPE html><html><body>${slots.fill(html)}</body></html>`, "text/html");
  markListTightness(doc.body);
  markTaskLists(doc.body);
  dropUnsafeLinks(doc.body);
  showImagesFromFiles(doc.body, page);
  return doc.body.innerHTML;
}
