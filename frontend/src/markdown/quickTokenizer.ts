// The Markdown reader's block and link rules, each tried only where its first characters allow a
// match. The web view's regular-expression engine runs several of the reader's longer patterns
// without its compiler, at a cost that grows with the rest of the text, and the reader tries
// every block rule at every block: a setext heading alone took seconds on a 150 KB changelog.
// Each check below only rules out what the pattern itself could never match, so what the reader
// produces is the same.
import { Tokenizer, type Links, type Tokens } from "marked";
import { quickRules } from "./quickRules";

/** The first character after at most three spaces of indentation. */
function afterIndent(src: string): string {
  let at = 0;
  while (at < 3 && src.charCodeAt(at) === 32) at++;
  return src.charAt(at);
}

function secondLine(src: string): string {
  const first = src.indexOf("\n");
  if (first === -1) return "";
  const second = src.indexOf("\n", first + 1);
  return src.slice(first + 1, second === -1 ? src.length : second);
}

const isDigit = (c: string) => c >= "0" && c <= "9";
const opensLink = (src: string) => src.charAt(0) === "[" || (src.charAt(0) === "!" && src.charAt(1) === "[");

const BLANK_LINE = /\n[ \t]*\n/;
const UNDERLINE = /\n {0,3}(?:=+|-+)[ \t]*(?:\n|$)/;

export class QuickTokenizer extends Tokenizer {
  constructor() {
    super();
    // The lexer hands its tokenizer the rules after making it; they are taken with stand-ins for
    // the patterns the web view runs slowly (see quickRules).
    let rules = this.rules;
    Object.defineProperty(this, "rules", {
      get: () => rules,
      set: (given: Tokenizer["rules"]) => {
        rules = quickRules(given);
      },
    });
  }

  override lheading(src: string): Tokens.Heading | undefined {
    // The underline must come before the paragraph's first empty line.
    const blank = src.search(BLANK_LINE);
    return UNDERLINE.test(blank === -1 ? src : src.slice(0, blank + 1)) ? super.lheading(src) : undefined;
  }

  override hr(src: string): Tokens.Hr | undefined {
    const c = afterIndent(src);
    return c === "-" || c === "_" || c === "*" ? super.hr(src) : undefined;
  }

  override blockquote(src: string): Tokens.Blockquote | undefined {
    return afterIndent(src) === ">" ? super.blockquote(src) : undefined;
  }

  override heading(src: string): Tokens.Heading | undefined {
    return afterIndent(src) === "#" ? super.heading(src) : undefined;
  }

  override fences(src: string): Tokens.Code | undefined {
    const c = afterIndent(src);
    return c === "`" || c === "~" ? super.fences(src) : undefined;
  }

  override html(src: string): Tokens.HTML | undefined {
    return afterIndent(src) === "<" ? super.html(src) : undefined;
  }

  override def(src: string): Tokens.Def | undefined {
    return afterIndent(src) === "[" ? super.def(src) : undefined;
  }

  override list(src: string): Tokens.List | undefined {
    const c = afterIndent(src);
    return c === "-" || c === "*" || c === "+" || isDigit(c) ? super.list(src) : undefined;
  }

  override code(src: string): Tokens.Code | undefined {
    const c = src.charAt(0);
    return c === " " || c === "\t" ? super.code(src) : undefined;
  }

  override table(src: string): Tokens.Table | undefined {
    // The delimiter row is the second line.
    return secondLine(src).includes("-") ? super.table(src) : undefined;
  }

  override link(src: string): Tokens.Link | Tokens.Image | undefined {
    return opensLink(src) ? super.link(src) : undefined;
  }

  override reflink(src: string, links: Links): Tokens.Link | Tokens.Image | Tokens.Text | undefined {
    return opensLink(src) ? super.reflink(src, links) : undefined;
  }
}
