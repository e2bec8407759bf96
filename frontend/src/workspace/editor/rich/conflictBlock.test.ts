// @vitest-environment jsdom
// Git's conflict regions in a page: how they are found, how they enter the editor as blocks,
// what an unresolved block writes back, and what the keep actions leave in the page.
import type { Editor } from "@tiptap/core";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { findConflictRegions } from "../../conflicts";
import { countConflictBlocks } from "./conflictBlock";
import { createTestEditor, openBody, savedBody, tripThrough } from "./roundTripHarness";
import { replaceConflictBlock, type KeptText } from "./settleConflictBlock";

const region = (ours: string, theirs: string, open = "<<<<<<< HEAD", close = ">>>>>>> origin/main") =>
  `${open}\n${ours}\n=======\n${theirs}\n${close}`;

describe("finding conflict regions", () => {
  it.each([
    ["names after the markers are dropped", region("mine", "theirs"), [["mine", "theirs"]]],
    ["sides of several lines", region("a\nb", "c\n\nd"), [["a\nb", "c\n\nd"]]],
    ["a side of one empty line", region("", "cloud"), [["", "cloud"]]],
    ["a side with no line at all", "<<<<<<< HEAD\n=======\ncloud\n>>>>>>> x", [["", "cloud"]]],
    ["a cloud side with no line at all", "<<<<<<< HEAD\nmine\n=======\n>>>>>>> x", [["mine", ""]]],
    [
      "a common-ancestor section stays in Mine",
      "<<<<<<< HEAD\nmine\n||||||| base\nold\n=======\ncloud\n>>>>>>> x",
      [["mine\n||||||| base\nold", "cloud"]],
    ],
    ["<, > and & are kept", region("a < b && c", "x > y"), [["a < b && c", "x > y"]]],
    ["two regions", `intro\n${region("1", "2")}\nbetween\n${region("3", "4")}\nend`, [["1", "2"], ["3", "4"]]],
    ["a marker not at a line start", " <<<<<<< HEAD\na\n=======\nb\n>>>>>>> x", []],
    ["no separator", "<<<<<<< HEAD\na\n>>>>>>> x", []],
    ["no closing line", "<<<<<<< HEAD\na\n=======\nb", []],
  ])("%s", (_what, text, sides) => {
    expect(findConflictRegions(text).map((r) => [r.ours, r.theirs])).toEqual(sides);
  });

  it("never reaches past a region's own closing line", () => {
    // The first region lacks a separator: it must not borrow the second region's.
    const text = `<<<<<<< HEAD\nbroken\n>>>>>>> x\ntext\n${region("a", "b")}`;
    const regions = findConflictRegions(text);
    expect(regions.map((r) => r.source)).toEqual([region("a", "b")]);
  });
});

describe("conflict blocks in the editor", { timeout: 30_000 }, () => {
  let editor: Editor;
  beforeEach(() => {
    editor = createTestEditor();
  });
  afterEach(() => editor.destroy());

  const open = (markdown: string) => openBody(editor, markdown);
  const written = () => savedBody(editor);
  const blockPositions = () => {
    const found: number[] = [];
    editor.state.doc.descendants((node, pos) => {
      if (node.type.name === "conflictBlock") found.push(pos);
    });
    return found;
  };

  it("makes one block of each region, sides with empty lines included, and counts them", () => {
    open(`# Page\n\n${region("first\n\nsecond", "")}\nbetween\n${region("x", "y")}\n`);
    expect(countConflictBlocks(editor.state.doc)).toBe(2);
    const first = editor.state.doc.nodeAt(blockPositions()[0])!;
    expect([first.attrs.ours, first.attrs.theirs]).toEqual(["first\n\nsecond", ""]);
    expect(editor.getText()).toContain("between");
  });

  it("writes an unresolved block back as its marker lines and sides exactly as they were", () => {
    const text = region("- [ ] *mine* & <b>\n\n# Title", "", "<<<<<<< HEAD (local)", ">>>>>>> 1a2b3c (cloud)");
    // Written anew (moved, say) as well as left where it is.
    expect(tripThrough(editor, `Intro\n\n${text}\n\nOutro`)).toBe(`Intro\n\n${text}\n\nOutro`);
    open(`Intro\n\n${text}\n\nOutro`);
    expect(written()).toBe(`Intro\n\n${text}\n\nOutro`);
    const empty = "<<<<<<< HEAD\n=======\ncloud\n>>>>>>> x";
    expect(tripThrough(editor, empty)).toBe(empty);
  });

  it("leaves a region inside a code fence as the fence's text", () => {
    const text = `\`\`\`\n${region("a", "b")}\n\`\`\``;
    expect(tripThrough(editor, text)).toBe(text);
    expect(countConflictBlocks(editor.state.doc)).toBe(0);
  });

  // [action, Mine, Cloud, what the page holds in place of the region]
  const keep: [KeptText, string, string, string][] = [
    ["ours", "# Title\n\n* one\n*   two", "cloud", "# Title\n\n* one\n*   two"],
    ["theirs", "mine", "```js\nlet a = 1 < 2 && b;\n```", "```js\nlet a = 1 < 2 && b;\n```"],
    ["both", "line one\nline two", "Cloud &copy; __line__", "line one\nline two\n\nCloud &copy; __line__"],
    ["ours", "\nafter an empty line\n", "cloud", "\nafter an empty line\n"],
    [{ merged: "* merged\n* by hand" }, "mine", "cloud", "* merged\n* by hand"],
  ];

  it.each(keep)("%s writes the kept lines exactly as they stand", (kept, ours, theirs, result) => {
    open(`before\n\n${region(ours, theirs)}\n\nafter\n`);
    expect(replaceConflictBlock(editor, blockPositions()[0], kept)).toBe(true);
    expect(countConflictBlocks(editor.state.doc)).toBe(0);
    expect(written()).toBe(`before\n\n${result}\n\nafter\n`);
  });

  // Git writes no line at all for a side that removed everything. Keeping that side, or merging
  // by hand to nothing, takes the region's lines out and adds none; a side of one empty line is
  // that line. [page, action, the page then]
  const noLines = "<<<<<<< HEAD\n=======\nCloud para.\n>>>>>>> origin/main";
  const nothingKept: [string, string, KeptText, string][] = [
    ["Keep mine, between paragraphs", `The text is.\n\n${noLines}\n\nText\n`, "ours", "The text is.\n\n\nText\n"],
    ["Use this with nothing, between paragraphs", `The text is.\n\n${noLines}\n\nText\n`, { merged: "" }, "The text is.\n\n\nText\n"],
    ["Keep mine, first in the page", `${noLines}\n\nText\n`, "ours", "\nText\n"],
    ["Keep mine, last in the page", `The text is.\n\n${noLines}\n`, "ours", "The text is.\n\n"],
    ["Keep both adds no empty line for the side without one", `The text is.\n\n${noLines}\n\nText\n`, "both", "The text is.\n\nCloud para.\n\nText\n"],
    [
      "Keep cloud without a line, with Windows line ends",
      "The text is.\r\n\r\n<<<<<<< HEAD\r\nMine\r\n=======\r\n>>>>>>> origin/main\r\n\r\nText\r\n",
      "theirs",
      "The text is.\r\n\r\n\r\nText\r\n",
    ],
    ["Keep mine of one empty line leaves that line", `The text is.\n\n${region("", "Cloud para.")}\n\nText\n`, "ours", "The text is.\n\n\n\nText\n"],
  ];

  it.each(nothingKept)("%s", (_what, page, kept, result) => {
    open(page);
    expect(replaceConflictBlock(editor, blockPositions()[0], kept)).toBe(true);
    expect(countConflictBlocks(editor.state.doc)).toBe(0);
    expect(written()).toBe(result);
  });

  it("a paragraph typed where a side without a line was kept stands apart from the next", () => {
    open(`The text is.\n\n${noLines}\n\nText\n`);
    const at = blockPositions()[0];
    replaceConflictBlock(editor, at, "ours");
    editor.chain().setTextSelection(at + 1).insertContent("New").run();
    expect(written()).toBe("The text is.\n\nNew\n\nText\n");
  });

  it("keeps a side's Windows line ends, and writes a hand-merged text with them", () => {
    const crlf = (text: string) => text.replace(/\n/g, "\r\n");
    open(crlf(`before\n\n${region("* one\n* two", "cloud")}\n\nafter\n`));
    replaceConflictBlock(editor, blockPositions()[0], "ours");
    expect(written()).toBe(crlf("before\n\n* one\n* two\n\nafter\n"));
    open(crlf(`before\n\n${region("a", "b")}\n`));
    replaceConflictBlock(editor, blockPositions()[0], { merged: "a\nb" });
    expect(written()).toBe(crlf("before\n\na\nb\n"));
  });

  it("leaves the kept lines a block of the page like any other: typing changes only what is typed", () => {
    open(`${region("* one\n* two", "cloud")}\n`);
    replaceConflictBlock(editor, blockPositions()[0], "ours");
    let end = 0;
    editor.state.doc.descendants((node, pos) => {
      if (node.isText && node.text === "two") end = pos + 3;
    });
    editor.chain().setTextSelection(end).insertContent("!").run();
    expect(written()).toBe("* one\n* two!\n");
  });

  it("keeps < > & in a kept side, and an empty side leaves one empty paragraph", () => {
    open(region("a < b > c & d", ""));
    replaceConflictBlock(editor, blockPositions()[0], "ours");
    expect(editor.state.doc.firstChild?.textContent).toBe("a < b > c & d");
    expect(written()).toBe("a < b > c & d");
    open(region("", "cloud"));
    replaceConflictBlock(editor, blockPositions()[0], "ours");
    expect(countConflictBlocks(editor.state.doc)).toBe(0);
    expect(editor.state.doc.firstChild?.type.name).toBe("paragraph");
    expect(editor.state.doc.firstChild?.textContent).toBe("");
  });

  it("does nothing where there is no conflict block", () => {
    open("plain");
    expect(replaceConflictBlock(editor, 0, "ours")).toBe(false);
    expect(written()).toBe("plain");
  });
});
