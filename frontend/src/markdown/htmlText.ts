// Text into HTML and back, without a DOM: the page renderer runs in a worker for a long page.

/** Text to put inside an element or a double-quoted attribute. */
export function escapeHtml(text: string): string {
  return text.replace(/[&<>"]/g, (c) => (c === "&" ? "&amp;" : c === "<" ? "&lt;" : c === ">" ? "&gt;" : "&quot;"));
}

/** Like escapeHtml, but an entity already in the text stays an entity. */
export function escapeKeepingEntities(text: string): string {
  return text.replace(/&(?!#?\w+;)|[<>"]/g, (c) => (c === "&" ? "&amp;" : c === "<" ? "&lt;" : c === ">" ? "&gt;" : "&quot;"));
}

const NAMED: Record<string, string> = { amp: "&", lt: "<", gt: ">", quot: '"', apos: "'", nbsp: "\u00a0" };

/**
 * The text an HTML fragment's entities stand for, as far as a heading identifier needs it:
 * numeric entities and the common named ones; other named entities are symbols, which an
 * identifier drops anyway.
 */
export function decodeEntities(text: string): string {
  return text.replace(/&(#x[0-9a-f]+|#[0-9]+|[a-z][a-z0-9]*);/gi, (_, name: string) => {
    if (name[0] !== "#") return NAMED[name.toLowerCase()] ?? "";
    const code = name[1] === "x" || name[1] === "X" ? parseInt(name.slice(2), 16) : parseInt(name.slice(1), 10);
    return code > 0 && code <= 0x10ffff ? String.fromCodePoint(code) : "\ufffd";
  });
}
