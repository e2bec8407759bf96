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

/** The heading lines and link definitions of a page body, found a stretch of lines at a time. */
class HeadingScan {
  private readonly found: { level: number; source: string }[] = [];
  private readonly definitions: string[] = [];
  private fence: string | null = null;
  private start = 0;

  constructor(private readonly body: string) {}

  /** Reads on until the body ends or `stop` says so (asked every few hundred lines); true at the end. */
  scan(stop: () => boolean = () => false): boolean {
    const body = this.body;
    for (let lines = 1; this.start <= body.length; lines++) {
      if (lines % 512 === 0 && stop()) return false;
      const start = this.start;
      const feed = body.indexOf("\n", start);
      const end = feed === -1 ? body.length : feed;
      this.start = end + 1;
      if (start === end || !mayMatter(body.charCodeAt(start))) continue;
      this.line(body.slice(start, body.charCodeAt(end - 1) === 13 ? end - 1 : end));
    }
    return true;
  }

  private line(line: string): void {
    if (this.fence !== null) {
      const closing = CLOSING_FENCE.exec(line)?.[1];
      if (closing && closing[0] === this.fence[0] && closing.length >= this.fence.length) this.fence = null;
      return;
    }
    const fenceRun = FENCE.exec(line)?.[1];
    if (fenceRun) {
      this.fence = fenceRun;
      return;
    }
    const match = HEADING.exec(line);
    if (match) this.found.push({ level: match[1].length, source: match[2] });
    else if (DEFINITION.test(line)) this.definitions.push(line);
  }

  headings(): Heading[] {
    const texts = headingTexts(
      this.found.map((h) => h.source),
      this.definitions.join("\n"),
    );
    // The reading view counts the headings of every level for repeated texts, so this does too.
    const slugger = new HeadingSlugger();
    const headings: Heading[] = [];
    this.found.forEach(({ level }, index) => {
      const slug = slugger.slug(texts[index]);
      const shown = texts[index].trim();
      if ((level === 2 || level === 3) && shown !== "") headings.push({ text: shown, slug, level });
    });
    return headings;
  }
}

// The reading view draws the body only: a "# comment" in the front matter is no heading.
const scanOf = (text: string) => new HeadingScan(parseFrontMatter(text).body);

export function extractHeadings(text: string): Heading[] {
  const scan = scanOf(text);
  scan.scan();
  return scan.headings();
}

/**
 * `extractHeadings` in turns of a few milliseconds each (`nextTurn` runs the next one), so a
 * page of megabytes never holds the window for long; `wanted` false drops the work between turns.
 */
export function extractHeadingsInTurns(
  text: string,
  nextTurn: (turn: () => void) => void,
  wanted: () => boolean,
  done: (headings: Heading[]) => void,
  turnMs = 8,
): void {
  const scan = scanOf(text);
  // The list is handed over in a turn of its own: on a page of thousands of headings, making it
  // took up to 16 ms and drawing it in the panel up to 30, which were one task.
  const finish = () => {
    if (!wanted()) return;
    const headings = scan.headings();
    nextTurn(() => wanted() && done(headings));
  };
  const turn = () => {
    if (!wanted()) return;
    const until = performance.now() + turnMs;
    if (scan.scan(() => performance.now() >= until)) nextTurn(finish);
    else nextTurn(turn);
  };
  nextTurn(turn);
}
