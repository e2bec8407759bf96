// Rendering a long page (1,500 lines, 50 code blocks in several languages) with highlighting,
// against the same page without it, in one run: `npm run bench`.
import { renderToString } from "react-dom/server";
import { bench, describe } from "vitest";
import { MarkdownView } from "../src/markdown/MarkdownView";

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
    renderToString(<MarkdownView markdown={page} highlight={false} />);
  });
  bench("with highlighting", () => {
    renderToString(<MarkdownView markdown={page} />);
  });
});
