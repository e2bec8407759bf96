// The level-2 and level-3 headings of a page, with the same identifiers the reading view gives
// them, for the "On this page" panel.
import { HeadingSlugger } from "../../markdown/headingSlugger";
import { parseFrontMatter } from "./frontMatter";
import { headingTexts } from "./headingText";

export interface Heading {
  text: string;
  slug: string;
  level: 2 | 3;
}

// A fence opens with three or more backticks or tildes and closes with a run of the same
// character at least as long.
const FENCE = /^\s*(`{3,}|~{3,})/;
const CLOSING_FENCE = /^\s*(`{3,}|~{3,})\s*$/;
// The closing "#" run needs a blank before it, so "## C#" keeps its "#" (as the reading view does).
const HEADING = /^(#{1,6})[ \t]+(.+?)(?:[ \t]+#+)?[ \t]*$/;
const DEFINITION = /^ {0,3}\[[^\]]+\]:/;

/**
 * Whether a line starting with this character could be a fence, a heading or a definition. Any
 * other printable ASCII character rules all of them out, so most lines of prose are passed over
 * without being cut out of the text: on a page of megabytes that cut was most of the work.
 */
function mayMatter(code: number): boolean {
  // "#", "[", "`", "~", and blanks or anything outside printable ASCII (which the patterns'
  // leading blanks may match).
  return code === 35 || code === 91 || code === 96 || code === 126 || code <= 32 || code >= 127;
}

export function extractHeadings(text: string): Heading[] {
  // The reading view draws the body only: a "# comment" in the front matter is no heading.
  const body = parseFrontMatter(text).body;
  const found: { level: number; source: string }[] = [];
  const definitions: string[] = [];
  let fence: string | null = null;
  for (let start = 0; start <= body.length; ) {
    const feed = body.indexOf("\n", start);
    const end = feed === -1 ? body.length : feed;
    const next = end + 1;
    if (start === end || !mayMatter(body.charCodeAt(start))) {
      start = next;
      continue;
    }
    const line = body.slice(start, body.charCodeAt(end - 1) === 13 ? end - 1 : end);
    start = next;
    if (fence !== null) {
      const closing = CLOSING_FENCE.exec(line)?.[1];
      if (closing && closing[0] === fence[0] && closing.length >= fence.length) fence = null;
      continue;
    }
    const fenceRun = FENCE.exec(line)?.[1];
    if (fenceRun) {
      fence = fenceRun;
      continue;
    }
    const match = HEADING.exec(line);
    if (match) found.push({ level: match[1].length, source: match[2] });
    else if (DEFINITION.test(line)) definitions.push(line);
  }
  const texts = headingTexts(
    found.map((h) => h.source),
    definitions.join("\n"),
  );
  // The reading view counts the headings of every level for repeated texts, so this does too.
  const slugger = new HeadingSlugger();
  const headings: Heading[] = [];
  found.forEach(({ level }, index) => {
    const slug = slugger.slug(texts[index]);
    const shown = texts[index].trim();
    if ((level === 2 || level === 3) && shown !== "") headings.push({ text: shown, slug, level });
  });
  return headings;
}
