// The text of a heading as the reading view draws it: inline Markdown read by the reading view's
// own reader, HTML tags left out, entities and escapes decoded, pictures contributing nothing.
// The reading view makes each heading's identifier from exactly this text, untrimmed.
import { headingTexts as readHeadings } from "../../markdown/markdownHtml";

// The page's own parser knows every named entity (the renderer's decoder, written for a worker,
// knows those an identifier needs); a page without a document falls back to that one.
const decodeInPage = (() => {
  if (typeof document === "undefined") return undefined;
  const scratch = document.createElement("textarea");
  return (text: string) => {
    scratch.innerHTML = text;
    return scratch.value;
  };
})();

const headingsIn = (markdown: string) => readHeadings(markdown, decodeInPage);

// Without any of these a heading's source is its text.
const MARKUP = /[\\`*_[\]<>&~]/;

/**
 * The texts of heading sources (what follows the "#" run, closing hashes removed), in order.
 * `definitions` are the page's link reference definitions, for headings that use them.
 */
export function headingTexts(sources: readonly string[], definitions = ""): string[] {
  const texts = [...sources];
  const marked = sources.flatMap((source, index) => (MARKUP.test(source) ? [index] : []));
  if (marked.length === 0) return texts;
  // One parse for the whole page: each source as a heading of its own, separated by blank lines.
  const page = marked.map((index) => `# ${sources[index]}`).join("\n\n") + (definitions ? `\n\n${definitions}` : "");
  let parsed = headingsIn(page);
  if (parsed.length !== marked.length) parsed = marked.map((index) => headingsIn(`# ${sources[index]}`)[0] ?? "");
  marked.forEach((index, k) => (texts[index] = parsed[k]));
  return texts;
}

const titleCache = new Map<string, string>();
const TITLE_CACHE_LIMIT = 20_000;

/**
 * A page title as the tree shows it. Titles taken from a page's first heading are its Markdown
 * source; they read like the heading on the page.
 */
export function displayTitle(title: string): string {
  if (!MARKUP.test(title)) return title;
  let text = titleCache.get(title);
  if (text === undefined) {
    text = headingTexts([title])[0].trim() || title;
    if (titleCache.size >= TITLE_CACHE_LIMIT) titleCache.clear();
    titleCache.set(title, text);
  }
  return text;
}
