// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { MarkdownView } from "../../markdown/MarkdownView";
import { displayTitle } from "./headingText";
import { extractHeadings, extractHeadingsInTurns } from "./headings";

afterEach(cleanup);

describe("extractHeadings", () => {
  it.each([
    ["levels 2 and 3 only", "# One\n## Two\n### Three\n#### Four", [["Two", "two", 2], ["Three", "three", 3]]],
    ["closing hashes dropped", "### Setup ###", [["Setup", "setup", 3]]],
    ["a hash that belongs to the text", "## C#", [["C#", "c", 2]]],
    ["no blank after the hashes", "##Tight", []],
    ["link and inline code become plain text", "## [Guide](guide.md) and `npm ci`", [["Guide and npm ci", "guide-and-npm-ci", 2]]],
    ["emphasis marks dropped", "## **Bold** *it* _under_", [["Bold it under", "bold-it-under", 2]]],
    ["headings inside a fence ignored", "```\n## Not\n```\n## Yes", [["Yes", "yes", 2]]],
    ["an indented fence counts", "  ```js\n## Not\n  ```\n## Yes", [["Yes", "yes", 2]]],
    ["a tilde fence, and a longer fence around a shorter one", "~~~\n## Not\n~~~\n````\n```\n## Not\n````\n## Yes", [["Yes", "yes", 2]]],
    ["repeated texts get numbered slugs", "## Notes\n## Notes\n### Notes", [["Notes", "notes", 2], ["Notes", "notes-1", 2], ["Notes", "notes-2", 3]]],
    ["repeats count headings of every level", "# Notes\n## Notes\n#### Usage\n### Usage", [["Notes", "notes-1", 2], ["Usage", "usage-1", 3]]],
    ["marks with nothing inside are text", "## ``\n## **", [["``", "", 2], ["**", "-1", 2]]],
    ["empty after cleaning", "## <br>\n## ![logo](a.png)", []],
    ["Windows line ends", "## One\r\n## Two\r\n", [["One", "one", 2], ["Two", "two", 2]]],
    ["HTML tags left out", '## Flowchart [<a href="https://x.example/">docs</a>]', [["Flowchart [docs]", "flowchart-docs", 2]]],
    ["a badge picture gives no text", "## `@scope/pkg` [![npm](https://img.example/v.svg)](https://npm.example/p)", [["@scope/pkg", "scopepkg-", 2]]],
    ["entities and escapes decoded", "## Fish &amp; chips &copy; 2024 \\*not\\*", [["Fish & chips © 2024 *not*", "fish--chips--2024-not", 2]]],
    ["a reference link", "## See [the guide][g]\n\n[g]: guide.md", [["See the guide", "see-the-guide", 2]]],
    ["strikethrough", "## ~~Old~~ New", [["Old New", "old-new", 2]]],
    ["accents kept", "## Café — crème", [["Café — crème", "café--crème", 2]]],
    ["any named entity decoded", "## Caf&eacute; &hellip; &NotAnEntity;", [["Café … &NotAnEntity;", "café--notanentity", 2]]],
    ["front matter comments are no headings", "---\ntitle: T\n# Notes\n---\n## Notes", [["Notes", "notes", 2]]],
  ])("%s", (_name, text, expected) => {
    expect(extractHeadings(text).map((h) => [h.text, h.slug, h.level])).toEqual(expected);
  });

  it("gives the identifiers the reading view gives the same headings", () => {
    const body = [
      "# Notes",
      "## Notes",
      '## Flowchart [<a href="https://x.example/">docs</a>]',
      "## `@scope/pkg` [![npm](https://img.example/v.svg)](https://npm.example/p)",
      "### Fish &amp; chips &copy; <b>bold</b> *em*",
      "#### Usage",
      "### Usage",
      "## Café — crème",
      "## `a&amp;b` \\*",
      "## [Guide][g] and https://example.org",
      "",
      "[g]: guide.md",
    ].join("\n\n");
    const { container } = render(<MarkdownView markdown={body} />);
    const shown = [...container.querySelectorAll("h2, h3")].map((h) => h.id);
    expect(extractHeadings(body).map((h) => h.slug)).toEqual(shown);
  });
});

describe("extractHeadingsInTurns", () => {
  // Turns stop every few hundred lines; a fence that spans a turn's end still hides its headings.
  const page = Array.from({ length: 3_000 }, (_, i) =>
    i % 700 === 5 ? "```\n## Not a heading\n" + "code\n".repeat(600) + "```" : i % 3 === 0 ? `## Part ${i % 7}` : `Text of part ${i}`,
  ).join("\n");

  function inTurns(wanted = () => true) {
    const turns: (() => void)[] = [];
    let result: unknown = null;
    extractHeadingsInTurns(page, (turn) => turns.push(turn), wanted, (headings) => (result = headings), 0);
    let ran = 0;
    while (turns.length > 0) {
      turns.shift()!();
      ran++;
    }
    return { result, ran };
  }

  it("finds what extractHeadings finds, over many turns", () => {
    const { result, ran } = inTurns();
    expect(ran).toBeGreaterThan(3);
    expect(result).toEqual(extractHeadings(page));
  });

  it("stops when the text is no longer wanted", () => {
    let left = 2;
    expect(inTurns(() => left-- > 0).result).toBeNull();
  });
});

describe("tree titles", () => {
  it.each([
    ["Getting started", "Getting started"],
    ["`@scope/pkg` [![npm](https://img.example/v.svg)](https://npm.example/p)", "@scope/pkg"],
    ['Flowchart [<a href="https://x.example/">docs</a>]', "Flowchart [docs]"],
    ["Q&amp;A", "Q&A"],
    ["**", "**"],
  ])("%j shows as %j", (title, shown) => {
    expect(displayTitle(title)).toBe(shown);
  });
});
