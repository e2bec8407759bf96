import { describe, expect, it } from "vitest";
import { extractHeadings } from "./headings";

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
    ["repeated texts get numbered slugs", "## Notes\n## Notes\n### Notes", [["Notes", "notes", 2], ["Notes", "notes-1", 2], ["Notes", "notes-2", 3]]],
    ["empty after cleaning", "## ``\n## **", []],
    ["Windows line ends", "## One\r\n## Two\r\n", [["One", "one", 2], ["Two", "two", 2]]],
  ])("%s", (_name, text, expected) => {
    expect(extractHeadings(text).map((h) => [h.text, h.slug, h.level])).toEqual(expected);
  });
});
