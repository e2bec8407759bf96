// The web view's regular-expression compiler refuses a group repeated a variable number of times
// with a minimum above zero ("(?:-[\t ]*){3,}", "(?:x){1,999}"), and the whole pattern then runs
// in the engine's interpreter, which costs tens of microseconds where compiled code takes one or
// two. The reader's paragraph, quote and table patterns each hold a thematic break so counted, and
// the paragraph's is tried at every paragraph. Written out as the minimum's copies and then an
// optional rest, the same pattern matches the same text and compiles.

/** The largest minimum written out: the reader's patterns have 1 and 3. */
const MOST_COPIES = 4;

const COUNT = /\{(\d+),(\d*)\}(\??)/y;

/** Where the character class opening at `at` ends (just after its "]"). */
function classEnd(source: string, at: number): number {
  let end = at + 1;
  if (source[end] === "^") end++;
  while (end < source.length && source[end] !== "]") end += source[end] === "\\" ? 2 : 1;
  return end + 1;
}

/**
 * `source` with every non-capturing group counted "{n,}" or "{n,m}" (n from 1 to a few) written
 * as n copies of the group and then the group optional ("*" or "{0,m-n}", lazy where the count
 * was). Capturing groups keep their count: copies would number the captures anew.
 */
export function unrollCountedGroups(source: string): string {
  let at = 0;
  // The text up to the ")" that closes the group begun before `at` (or to the end), rewritten.
  const until = (): string => {
    let out = "";
    while (at < source.length) {
      const c = source[at]!;
      if (c === "\\") {
        out += source.slice(at, at + 2);
        at += 2;
      } else if (c === "[") {
        const end = classEnd(source, at);
        out += source.slice(at, end);
        at = end;
      } else if (c === ")") {
        at++;
        return out;
      } else if (c === "(") {
        at++;
        const group = `(${until()})`;
        COUNT.lastIndex = at;
        const count = COUNT.exec(source);
        const least = Number(count?.[1]);
        const most = count?.[2] === "" ? Infinity : Number(count?.[2]);
        if (count && group.startsWith("(?:") && least >= 1 && least <= MOST_COPIES && most > least) {
          const rest = most === Infinity ? "*" : `{0,${most - least}}`;
          out += group.repeat(least + 1) + rest + count[3];
          at = COUNT.lastIndex;
        } else out += group;
      } else {
        out += c;
        at++;
      }
    }
    return out;
  };
  return until();
}

/** `pattern` itself where it has no such group, else the same pattern with them written out. */
export function withCountedGroupsUnrolled(pattern: RegExp): RegExp {
  const source = unrollCountedGroups(pattern.source);
  return source === pattern.source ? pattern : new RegExp(source, pattern.flags);
}
