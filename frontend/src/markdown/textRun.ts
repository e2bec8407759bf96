// The reader's rule for a run of plain inline text, with GitHub's extensions, as a scan: the
// reader's own pattern walks the run lazily with two look-behinds at every character, which the
// web view's regular-expression engine runs many times slower than this loop (a quarter of the
// time a changelog took to render). The scan answers the same match as the pattern, which reads:
//
//   an address's local part right before "@" | one non-alphanumeric before "mailto:"/"xmpp:" |
//   (a run of backticks, a run of tildes, or one other character), then the shortest stretch up
//   to where something else may begin: one of \ < ! [ ` * ~ _, "http://", "https://" or "ftp://"
//   after a non-letter, "www." after a space or one of * _ ~ (, the end of the text, a hard break
//   (two spaces and a line feed), "mailto:"/"xmpp:", or an address's local part and its "@".

const isDigit = (code: number) => code >= 48 && code <= 57;
const isLetter = (code: number) => (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
const isAlphanumeric = (code: number) => isLetter(code) || isDigit(code);

/** `[A-Za-z0-9.+-]`: the characters of an address's local part at the start of a run. */
const isStrictLocal = (code: number) => isAlphanumeric(code) || code === 46 || code === 43 || code === 45;

// `[a-zA-Z0-9.!#$%&'*+/=?_`{|}~-]`
const LOCAL_PUNCTUATION = new Set([..."!#$%&'*+/=?_`{|}~-."].map((c) => c.charCodeAt(0)));
const isLocal = (code: number) => isAlphanumeric(code) || LOCAL_PUNCTUATION.has(code);

// `[\\<![`*~_]`: where an escape, a tag, a link, code, emphasis or a strikethrough may begin.
const STOPS = new Set([..."\\<![`*~_"].map((c) => c.charCodeAt(0)));

// `[\s*_~(]`: what may come right before "www.".
const WHITESPACE = /\s/;
const beforeWww = (c: string) => c === "*" || c === "_" || c === "~" || c === "(" || WHITESPACE.test(c);

const LINE_FEED = 10;
const SPACE = 32;
const AT = 64;

/** A run of local-part characters from `at`, then "@". */
function addressFollows(src: string, at: number, isPart: (code: number) => boolean): boolean {
  let end = at;
  while (end < src.length && isPart(src.charCodeAt(end))) end++;
  return end > at && src.charCodeAt(end) === AT;
}

/** Two or more spaces from `at`, then a line feed. */
function hardBreakFollows(src: string, at: number): boolean {
  let end = at;
  while (src.charCodeAt(end) === SPACE) end++;
  return end - at >= 2 && src.charCodeAt(end) === LINE_FEED;
}

function mailFollows(src: string, at: number): boolean {
  const code = src.charCodeAt(at);
  return (code === 109 && src.startsWith("mailto:", at)) || (code === 120 && src.startsWith("xmpp:", at));
}

/** `word` at `at`, its letters in either case (`word` in lower case). */
function wordFollows(src: string, at: number, word: string): boolean {
  for (let i = 0; i < word.length; i++) if ((src.charCodeAt(at + i) | 0x20) !== word.charCodeAt(i)) return false;
  return true;
}

/** "http://", "https://" or "ftp://", the scheme's letters in either case. */
function schemeFollows(src: string, at: number): boolean {
  const code = src.charCodeAt(at) | 0x20;
  if (code === 102) return wordFollows(src, at, "ftp") && src.startsWith("://", at + 3);
  if (code !== 104 || !wordFollows(src, at, "http")) return false;
  const afterHttp = (src.charCodeAt(at + 4) | 0x20) === 115 ? at + 5 : at + 4;
  return src.startsWith("://", afterHttp);
}

/** Where a stretch of plain text that started before `from` ends, at the earliest. */
function stretchEnd(src: string, from: number): number {
  for (let at = from; ; at++) {
    if (at === src.length) return at;
    const code = src.charCodeAt(at);
    if (STOPS.has(code)) return at;
    const before = src.charCodeAt(at - 1);
    if (!isLetter(before) && schemeFollows(src, at)) return at;
    if (code === 119 && src.startsWith("www.", at) && beforeWww(src.charAt(at - 1))) return at;
    if (code !== SPACE && hardBreakFollows(src, at + 1)) return at + 1;
    if (!isAlphanumeric(code) && mailFollows(src, at + 1)) return at + 1;
    if (!isLocal(code) && addressFollows(src, at + 1, isLocal)) return at + 1;
  }
}

/** The length of the text run at the start of `src`, or 0 for an empty `src`. */
export function textRunLength(src: string): number {
  if (src.length === 0) return 0;
  let local = 0;
  while (local < src.length && isStrictLocal(src.charCodeAt(local))) local++;
  if (local > 0 && src.charCodeAt(local) === AT) return local;
  const first = src.charCodeAt(0);
  if (!isAlphanumeric(first) && mailFollows(src, 1)) return 1;
  let start = 1;
  if (first === 96 || first === 126) while (src.charCodeAt(start) === first) start++;
  if (start < src.length && (src.charCodeAt(start) === 96 || src.charCodeAt(start) === 126)) return start;
  if (hardBreakFollows(src, start) || addressFollows(src, start, isLocal)) return start;
  return stretchEnd(src, start);
}
