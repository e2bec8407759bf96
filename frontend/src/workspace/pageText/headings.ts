// The level-2 and level-3 headings of a page, with the same identifiers the reading view gives
// them, for the "On this page" panel.
import GithubSlugger from "github-slugger";

export interface Heading {
  text: string;
  slug: string;
  level: 2 | 3;
}

const FENCE = /^\s*```/;
// The closing "#" run needs a blank before it, so "## C#" keeps its "#" (as the reading view does).
const HEADING = /^(#{2,3})[ \t]+(.+?)(?:[ \t]+#+)?[ \t]*$/;

function plainText(raw: string): string {
  return raw
    .replace(/\[([^\]]*)\]\([^)]*\)/g, "$1")
    .replace(/`([^`]*)`/g, "$1")
    .replace(/\*\*([^*]*)\*\*/g, "$1")
    .replace(/\*([^*]*)\*/g, "$1")
    .replace(/_([^_]*)_/g, "$1")
    .trim();
}

export function extractHeadings(text: string): Heading[] {
  const slugger = new GithubSlugger();
  const headings: Heading[] = [];
  let inFence = false;
  for (const rawLine of text.split("\n")) {
    const line = rawLine.endsWith("\r") ? rawLine.slice(0, -1) : rawLine;
    if (FENCE.test(line)) {
      inFence = !inFence;
      continue;
    }
    if (inFence) continue;
    const match = HEADING.exec(line);
    if (!match) continue;
    const text = plainText(match[2]);
    if (text === "") continue;
    headings.push({ text, slug: slugger.slug(text), level: match[1].length as 2 | 3 });
  }
  return headings;
}
