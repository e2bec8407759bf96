// Rendering a long page (1,500 lines, 50 code blocks in several languages) to HTML with
// highlighting, against the same page without it, and piece by piece as the reading view's
// renderer does, in one run: `npm run bench`.
import { bench, describe } from "vitest";
import { highlightCode } from "../src/markdown/codeHighlight";
import { MarkdownHtml, markdownToHtml } from "../src/markdown/markdownHtml";
import { splitIntoPieces } from "../src/markdown/markdownPieces";

const LANGUAGES = ["ts", "js", "python", "bash", "json", "css", "go", "rust", "sql", "yaml"];

function longPage(): string {
  const lines: string[] = ["# Reference", ""];
  let block = 0;
  while (lines.length < 1500) {
    const section = lines.length;
    lines.push(`## Section ${section}`, "", `Text with **bold**, \`code\`, [a link](other.md#s${section}) and ~~old~~ words.`, "");
    lines.push("| key | value |", "|---|---|", "| a | 1 |", "| b | 2 |", "", "- [x] done", "- [ ] open", "");
    if (block < 50) {
      const language = LANGUAGES[block % LANGUAGES.length];
      lines.push("```" + language);
      for (let i = 0; i < 12; i++) lines.push(`const value${i} = compute("${language}", ${i}); // step ${i}`);
      lines.push("```", "");
      block++;
    }
  }
  return lines.slice(0, 1500).join("\n");
}

const page = longPage();

describe("reading view, 1,500-line page with 50 code blocks", () => {
  bench("without highlighting (baseline)", () => {
    markdownToHtml(page, { gfm: true });
  });
  bench("with highlighting", () => {
    markdownToHtml(page, { gfm: true, highlight: highlightCode });
  });
  bench("piece by piece, without highlighting", () => {
    const html = new MarkdownHtml({ gfm: true });
    html.learnDefinitions(page);
    for (const piece of splitIntoPieces(page, { first: 4_000, rest: 6_000 })) html.render(piece);
  });
});
