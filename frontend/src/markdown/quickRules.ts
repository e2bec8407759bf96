// Some of the reader's patterns the web view's regular-expression engine runs without its
// compiler, and then a single call costs tens of microseconds: an inline link 65 µs (a fiftieth
// of that elsewhere), a thematic break tried at every list item 50 µs, in proportion to the rest
// of the text. These stand in for them where the reader calls `exec` or `test`: a cheap check
// rules out what the pattern could never match, and the commonest links, references and link
// definitions are matched by a simple pattern that gives the same groups; a run of plain text is
// found by a scan (see textRun); the patterns the reader searches a whole text with are tried
// only where a match can start. Everything else still goes to the reader's own pattern.
import { Lexer } from "marked";
import { withCountedGroupsUnrolled } from "./countedGroups";
import { textRunLength } from "./textRun";

type Rules = Lexer["tokenizer"]["rules"];

/** What the reader asks of a pattern it only calls `exec` and `test` on. */
interface Matcher {
  exec(src: string): RegExpExecArray | null;
  test(src: string): boolean;
}

function matcher(exec: (src: string) => RegExpExecArray | null): Matcher {
  return { exec, test: (src) => exec(src) !== null };
}

/** `pattern`, tried only where `possible` says it could match. */
function guarded(pattern: RegExp, possible: (src: string) => boolean): Matcher {
  return matcher((src) => (possible(src) ? pattern.exec(src) : null));
}

/**
 * A thematic break is its first line alone: up to three spaces, then three or more of one of
 * `-`, `_`, `*`, with only spaces and tabs between and after them.
 */
function couldBeBreak(src: string): boolean {
  let at = 0;
  while (at < 3 && src.charCodeAt(at) === 32) at++;
  const mark = src.charAt(at);
  if (mark !== "-" && mark !== "_" && mark !== "*") return false;
  let marks = 0;
  for (; at < src.length; at++) {
    const c = src.charAt(at);
    if (c === "\n") break;
    if (c === mark) marks++;
    else if (c !== " " && c !== "\t") return false;
  }
  return marks >= 3;
}

/** Every kind of address the extended autolink reads starts in one of these ways. */
const ADDRESS_START = /^(?:(?:mailto|xmpp):|(?:[hH][tT][tT][pP][sS]?|[fF][tT][pP]):\/\/|www\.|[A-Za-z0-9._+-]+@)/;

/**
 * An inline link whose label has no brackets, backticks or backslashes and whose address has no
 * spaces, parentheses, backslashes or angle bracket before it, with no title: the reader's link
 * pattern matches it exactly so (groups: label, address, no title).
 */
// eslint-disable-next-line no-control-regex -- the reader's own address characters leave out the control characters
const PLAIN_LINK = /^!?\[([^[\]\\`]*)\]\(((?!<)[^ \t\n\x00-\x1f\\()]*)\)/;

/**
 * A label with no brackets, backticks or backslashes ends at its first "]": when no "(" follows,
 * the reader's link pattern cannot match (a reference or a lone bracket, the commonest case).
 */
const NOT_INLINE_LINK = /^!?\[[^[\]\\`]*\](?!\()/;

function link(pattern: RegExp): Matcher {
  return matcher((src) => {
    const plain = PLAIN_LINK.exec(src);
    if (!plain) return NOT_INLINE_LINK.test(src) ? null : pattern.exec(src);
    // The reader's pattern has a third group, the title, which this form never has.
    plain.push(undefined as unknown as string);
    return plain;
  });
}

const NOT_BLANK = /\S/;

/**
 * References: a label with no brackets, backticks or backslashes, then a reference with none of
 * those nor a line feed, not blank ("[text][ref]"); a "[ref]" or "[ref][]" with no backslash or
 * line feed. The reader's patterns match these so; a simple label followed by anything but "["
 * is no "[text][ref]" at all (the label ends at its first "]").
 */
const PLAIN_REFERENCE = /^!?\[([^[\]\\`]*)\]\[([^[\]\\\n]+)\]/;
const NOT_FULL_REFERENCE = /^!?\[[^[\]\\`]*\](?!\[)/;
const PLAIN_SHORT_REFERENCE = /^!?\[([^[\]\\\n]+)\](?:\[\])?/;

function reference(pattern: RegExp): Matcher {
  return matcher((src) => {
    const plain = PLAIN_REFERENCE.exec(src);
    if (plain && NOT_BLANK.test(plain[2]!)) return plain;
    return NOT_FULL_REFERENCE.test(src) ? null : pattern.exec(src);
  });
}

function shortReference(pattern: RegExp): Matcher {
  return matcher((src) => {
    const plain = PLAIN_SHORT_REFERENCE.exec(src);
    return plain && NOT_BLANK.test(plain[1]!) ? plain : pattern.exec(src);
  });
}

/**
 * A link definition whose label has no brackets, backslashes or line feeds, with an address not
 * in angle brackets and no title: the reader's pattern matches it so (groups: label, address, no
 * title). A label of spaces alone is no definition, and where a title may begin on the next line
 * the reader's own pattern decides.
 */
const PLAIN_DEFINITION = /^ {0,3}\[([^[\]\\\n]+)\]: *(?:\n[ \t]*)?([^<\s]\S*) *(?:\n+|$)/;
// A paragraph that starts with a simple label not followed by ":" (a reference, a link) is none.
const NOT_DEFINITION = /^ {0,3}\[[^[\]\\\n]*\](?!:)/;
const NEXT_LINE_TITLE = / *\n[ \t]*["'(]/y;

function definition(pattern: RegExp): Matcher {
  return matcher((src) => {
    const plain = PLAIN_DEFINITION.exec(src);
    if (!plain || !NOT_BLANK.test(plain[1]!)) return NOT_DEFINITION.test(src) ? null : pattern.exec(src);
    NEXT_LINE_TITLE.lastIndex = plain[0].lastIndexOf(plain[2]!) + plain[2]!.length;
    if (NEXT_LINE_TITLE.test(src)) return pattern.exec(src);
    plain.push(undefined as unknown as string);
    return plain;
  });
}

/** A run of plain text, as the GitHub text rule matches it (see textRun). */
const textRun = matcher((src) => {
  const length = textRunLength(src);
  if (length === 0) return null;
  const found = [src.slice(0, length)] as RegExpExecArray;
  found.index = 0;
  found.input = src;
  return found;
});

/**
 * A global pattern whose every match starts at one of the places `starts` finds: it is tried
 * only there, sticky, so the engine does not walk each position of the text in between. The
 * reader calls `exec` (moving `lastIndex` itself), `matchAll` and `replace` with a function.
 */
class CandidateScan {
  lastIndex = 0;
  private readonly sticky: RegExp;

  private readonly plain: RegExp | null;
  /** What the pattern answers with none of its groups taking part. */
  private readonly noGroups: RegExpExecArray;

  /**
   * `ruledOut` says where a start found cannot begin a match after all; where `plain` matches,
   * the pattern matches the same text with none of its groups taking part.
   */
  constructor(
    pattern: RegExp,
    private readonly starts: RegExp,
    private readonly ruledOut: (src: string, at: number) => boolean = () => false,
    plain?: RegExp,
  ) {
    const flags = pattern.flags.replace("g", "");
    this.sticky = new RegExp(pattern.source, `${flags}y`);
    this.plain = plain ? new RegExp(plain.source, `${plain.flags.replace("g", "")}y`) : null;
    this.noGroups = new RegExp(`(?:(?!)(?:${pattern.source}))|`, flags).exec("")!;
  }

  /** As a global pattern's `exec`: from `lastIndex`, which it leaves after the match (0 at the end). */
  exec(src: string): RegExpExecArray | null {
    const found = this.from(src, this.lastIndex);
    this.lastIndex = found ? found.index + found[0].length : 0;
    return found;
  }

  private at(src: string, start: number): RegExpExecArray | null {
    if (this.plain) {
      this.plain.lastIndex = start;
      const text = this.plain.exec(src)?.[0];
      if (text !== undefined) {
        const found = [...this.noGroups] as RegExpExecArray;
        found[0] = text;
        found.index = start;
        found.input = src;
        found.groups = this.noGroups.groups && { ...this.noGroups.groups };
        return found;
      }
    }
    this.sticky.lastIndex = start;
    return this.sticky.exec(src);
  }

  private from(src: string, at: number): RegExpExecArray | null {
    const starts = new RegExp(this.starts);
    starts.lastIndex = at;
    for (let start = starts.exec(src); start; start = starts.exec(src)) {
      const found = this.ruledOut(src, start.index) ? null : this.at(src, start.index);
      if (found) return found;
      starts.lastIndex = start.index + 1;
    }
    return null;
  }

  /** Every match, each search on its own (as `matchAll` works on a copy of the pattern). */
  *[Symbol.matchAll](src: string): Generator<RegExpExecArray> {
    for (let at = 0, found = this.from(src, 0); found; found = this.from(src, at)) {
      yield found;
      at = found.index + Math.max(1, found[0].length);
    }
  }

  /** As `replace` with a global pattern and a function: every match is found before any call. */
  [Symbol.replace](src: string, replacer: (...args: unknown[]) => string): string {
    const matches = [...this[Symbol.matchAll](src)];
    let out = "";
    let at = 0;
    for (const match of matches) {
      const groups = match.groups === undefined ? [] : [match.groups];
      out += src.slice(at, match.index) + String(replacer(...match, match.index, src, ...groups));
      at = match.index + match[0].length;
    }
    return out + src.slice(at);
  }
}

/**
 * An inline link whose label has no brackets or backticks and whose address has no parentheses
 * or backslashes: the skipped span's link pattern matches it so, and its groups (a code span's)
 * take no part. That pattern refers back to its own groups, so the engine runs it in its
 * interpreter, which takes its memory from the system for each link and gives it back after: on
 * a long page with emphasis (the reader skips links only then), thousands of unmap calls, each
 * of which stalls every thread of the web process, the window's own among them.
 */
const PLAIN_SKIPPED_LINK = /\[[^[\]`]*\]\([^\\()]*\)/;

/**
 * A "[" can begin a skipped span only as an inline link: its label (brackets and backticks aside)
 * ends at the first "]", which "(" must follow.
 */
function noLinkAt(src: string, at: number): boolean {
  if (src.charCodeAt(at) !== 91) return false;
  let end = at + 1;
  while (end < src.length && !"[]`".includes(src.charAt(end))) end++;
  return end === src.length || (src.charAt(end) === "]" && src.charAt(end + 1) !== "(");
}

const quickBlock = new WeakMap<Rules["block"], Rules["block"]>();
const quickInline = new WeakMap<Rules["inline"], Rules["inline"]>();

/** Every pattern of `set` compiled by the web view (see countedGroups); other entries as they are. */
function compiledSet<T extends object>(set: T): T {
  return Object.fromEntries(Object.entries(set).map(([name, rule]) => [name, rule instanceof RegExp ? withCountedGroupsUnrolled(rule) : rule])) as T;
}

/** The reader's rules with the stand-ins above; each set made once. */
export function quickRules(given: Rules): Rules {
  let block = quickBlock.get(given.block);
  if (!block) {
    const rules = compiledSet(given.block);
    block = {
      ...rules,
      hr: guarded(rules.hr, couldBeBreak) as unknown as RegExp,
      def: definition(rules.def) as unknown as RegExp,
    };
    quickBlock.set(given.block, block);
  }
  let inline = quickInline.get(given.inline);
  if (!inline) {
    const rules = compiledSet(given.inline);
    inline = {
      ...rules,
      url: guarded(rules.url, (src) => ADDRESS_START.test(src)) as unknown as RegExp,
      link: link(rules.link) as unknown as RegExp,
      reflink: reference(rules.reflink) as unknown as RegExp,
      nolink: shortReference(rules.nolink) as unknown as RegExp,
      // Only GitHub's rule has the scan of its own; the others are short patterns.
      text: (rules.text === Lexer.rules.inline.gfm.text ? textRun : rules.text) as unknown as RegExp,
      // Skipped spans (links, code, tags) start at a bracket, an angle bracket or a backtick (or
      // the character before one, where the engine has no look-behind); references at a bracket
      // or the "!" of a picture.
      blockSkip: new CandidateScan(rules.blockSkip, /[[<`]|[^`](?=`)/g, noLinkAt, PLAIN_SKIPPED_LINK) as unknown as RegExp,
      reflinkSearch: new CandidateScan(rules.reflinkSearch, /[![]/g) as unknown as RegExp,
    };
    quickInline.set(given.inline, inline);
  }
  return { ...given, block, inline };
}
