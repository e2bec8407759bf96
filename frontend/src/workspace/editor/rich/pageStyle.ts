// How a page writes what Markdown lets it write in several ways: bullets, emphasis, headings,
// rules, fences, hard breaks, entities and line ends. A block the user changes or adds is written
// the way the page already writes such things; a page that shows no preference gets the defaults.
import type { Token, Tokens } from "marked";
import { decodeEntity } from "./entities";
import { lineEndOf, type LineEnd } from "./lineEnds";

export interface PageStyle {
  lineEnd: LineEnd;
  /** A bullet list item's marker with the blanks after it ("- ", "*   "). */
  bullet: string;
  /** An ordered list item's delimiter with the blanks after it (". ", ")  "). */
  ordered: string;
  emphasis: string;
  strong: string;
  strike: string;
  /** Headings of levels 1 and 2 underlined ("Title" over "=====") rather than marked with "#". */
  setext: boolean;
  rule: string;
  fence: string;
  /** What ends a line with a hard break: two blanks or a backslash. */
  hardBreak: string;
  /** Characters the page writes as entities, with the entity it writes ("\u00a0" → "&nbsp;"). */
  entities: ReadonlyMap<string, string>;
}

export const DEFAULT_STYLE: PageStyle = {
  lineEnd: "\n",
  bullet: "- ",
  ordered: ". ",
  emphasis: "*",
  strong: "**",
  strike: "~~",
  setext: false,
  rule: "---",
  fence: "```",
  hardBreak: "  ",
  entities: new Map(),
};

class Tally {
  private readonly counts = new Map<string, number>();
  add(value: string): void {
    this.counts.set(value, (this.counts.get(value) ?? 0) + 1);
  }
  /** The most frequent value; the first one seen wins a tie. */
  most(fallback: string): string {
    let best = fallback;
    let count = 0;
    for (const [value, n] of this.counts) {
      if (n > count) {
        best = value;
        count = n;
      }
    }
    return best;
  }
}

/** The marker of a list item's first line: bullet or number, its delimiter, the blanks after. */
export function listMarkerOf(itemRaw: string): { bullet: string; number: number | null; delimiter: string; blanks: string } | null {
  const match = /^ {0,3}(?:([*+-])|(\d{1,9})([.)]))([ \t]*)/.exec(itemRaw);
  if (!match) return null;
  // Five blanks or more start indented code inside the item; an empty first line has none.
  const blanks = match[4].length === 0 || match[4].length > 4 || match[4].includes("\t") ? " " : match[4];
  return { bullet: match[1] ?? "", number: match[2] === undefined ? null : Number(match[2]), delimiter: match[3] ?? "", blanks };
}

/** The page's ways, as its tokens show them. */
export function pageStyleOf(tokens: Token[], text: string, walk: (tokens: Token[], visit: (token: Token) => void) => void): PageStyle {
  const bullets = new Tally();
  const ordered = new Tally();
  const emphasis = new Tally();
  const strong = new Tally();
  const strike = new Tally();
  const headings = new Tally();
  const rules = new Tally();
  const fences = new Tally();
  const breaks = new Tally();
  const entities = new Map<string, string>();
  walk(tokens, (token) => {
    switch (token.type) {
      case "list": {
        const marker = listMarkerOf((token as Tokens.List).items[0]?.raw ?? "");
        if (!marker) break;
        if (marker.bullet) bullets.add(marker.bullet + marker.blanks);
        else ordered.add(marker.delimiter + marker.blanks);
        break;
      }
      case "em":
        emphasis.add(token.raw[0]);
        break;
      case "strong":
        strong.add(token.raw.slice(0, 2));
        break;
      case "del":
        strike.add(token.raw.startsWith("~~") ? "~~" : "~");
        break;
      case "heading":
        if ((token as Tokens.Heading).depth <= 2) headings.add(/^ {0,3}#/.test(token.raw) ? "atx" : "setext");
        break;
      case "hr":
        rules.add(token.raw.trim());
        break;
      case "code": {
        const fence = /^ {0,3}(`{3,}|~{3,})/.exec(token.raw);
        if (fence) fences.add(fence[1][0].repeat(3));
        break;
      }
      case "br":
        breaks.add(token.raw.startsWith("\\") ? "\\" : "  ");
        break;
      case "text":
        if (!("tokens" in token && token.tokens)) noteEntities(token.raw, entities);
        break;
    }
  });
  return {
    lineEnd: lineEndOf(text),
    bullet: bullets.most(DEFAULT_STYLE.bullet),
    ordered: ordered.most(DEFAULT_STYLE.ordered),
    emphasis: emphasis.most(DEFAULT_STYLE.emphasis),
    strong: strong.most(DEFAULT_STYLE.strong),
    strike: strike.most(DEFAULT_STYLE.strike),
    setext: headings.most("atx") === "setext",
    rule: rules.most(DEFAULT_STYLE.rule),
    fence: fences.most(DEFAULT_STYLE.fence),
    hardBreak: breaks.most(DEFAULT_STYLE.hardBreak),
    entities,
  };
}

// An entity for a character of plain ASCII ("&amp;", "&#42;") keeps Markdown or HTML from reading
// it: that is escaping, which the writer does its own way, not a way of writing the character.
function noteEntities(raw: string, entities: Map<string, string>): void {
  for (const match of raw.matchAll(/&(?:#\d{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});/g)) {
    const char = decodeEntity(match[0]);
    if (char !== null && char.codePointAt(0)! >= 0x80 && !entities.has(char)) entities.set(char, match[0]);
  }
}
