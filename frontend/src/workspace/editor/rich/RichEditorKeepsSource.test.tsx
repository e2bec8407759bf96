// @vitest-environment jsdom
// Pages written elsewhere, opened in the rich editor and changed as a user changes them: what the
// workspace gets back is the page with that change and no other. Each case is a way the editor
// used to lose or rewrite text it was not asked to touch.
import type { Editor } from "@tiptap/core";
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RichEditor } from "./RichEditor";

// What jsdom lacks and the editor touches.
const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
Range.prototype.getClientRects ??= noRects;
Element.prototype.getClientRects = noRects;
Range.prototype.getBoundingClientRect ??= () => new DOMRect();
afterEach(cleanup);

function open(body: string) {
  const onChange = vi.fn();
  const view = render(
    <RichEditor
      projectRoot="/p"
      pagePath="index.md"
      body={body}
      banner={null}
      bannerPosition={null}
      docs={[]}
      onChange={onChange}
      onSave={() => {}}
      onError={() => {}}
    />,
  );
  const editor = (view.container.querySelector(".ProseMirror") as HTMLElement & { editor: Editor }).editor;
  return { editor, saved: () => onChange.mock.lastCall?.[0] as string | undefined };
}

/** The position just after the first `text` in the page's text. */
function after(editor: Editor, text: string): number {
  let found = -1;
  editor.state.doc.descendants((node, pos) => {
    if (found === -1 && node.isText && node.text!.includes(text)) found = pos + node.text!.indexOf(text) + text.length;
  });
  if (found === -1) throw new Error(`no "${text}" in the page`);
  return found;
}

type Action = (editor: Editor) => void;
/** Types `typed` after the first `text`. */
const type = (text: string, typed: string): Action => (e) => void e.chain().setTextSelection(after(e, text)).insertContent(typed).run();
/** Makes the first `word` bold, as the toolbar's button does. */
const bold = (word: string): Action => (e) => {
  const end = after(e, word);
  e.chain().setTextSelection({ from: end - word.length, to: end }).toggleBold().run();
};
/** Presses Enter after the first `text`, then types `typed`. */
const newLine = (text: string, typed: string): Action => (e) => {
  e.chain().setTextSelection(after(e, text)).run();
  e.commands.keyboardShortcut("Enter");
  e.chain().insertContent(typed).run();
};

/** Splits the block at the end of the first `text` in two. */
const split = (text: string): Action => (e) => void e.chain().setTextSelection(after(e, text)).splitBlock().run();

const CRLF_PAGE = [
  "Guide",
  "=====",
  "",
  "* install it",
  "* run the setup",
  "",
  "See [the guide][g], [`parse`](https://x.org/parse) &copy; 2024&nbsp;Verdalune.",
  "",
  "| key | value |",
  "|-----|-------|",
  "| a   | 1     |",
  "",
  "---",
  "",
  "[g]: https://x.org/guide",
  "",
].join("\r\n");

// [what, the page, what the user does, what the page then is]
const cases: [string, string, Action, string][] = [
  [
    "linked inline code keeps its link",
    "See [`parse`](https://x.org/parse) and more.\n",
    bold("more"),
    "See [`parse`](https://x.org/parse) and **more**.\n",
  ],
  ["bold inline code stays bold", "A **`bold code`** and more.\n", bold("more"), "A **`bold code`** and **more**.\n"],
  ["italic and struck inline code", "*`a`* and ~~`b`~~ and more\n", bold("more"), "*`a`* and ~~`b`~~ and **more**\n"],
  [
    "a table of contents of linked code",
    "- [`open`](#open)\n- [`close`](#close)\n- [`read`](#read)\n",
    type("close", "s"),
    "- [`open`](#open)\n- [`closes`](#close)\n- [`read`](#read)\n",
  ],
  [
    "a link label of code and text over a line break",
    "See [the `parse`\nfunction](https://x.org) and more.\n",
    bold("more"),
    "See [the `parse`\nfunction](https://x.org) and **more**.\n",
  ],
  ["an address in bold", "Home: **https://x.org/** and more\n", bold("more"), "Home: **https://x.org/** and **more**\n"],
  ["an address in a sentence in italics", "*see https://x.org.* and more\n", bold("more"), "*see https://x.org.* and **more**\n"],
  [
    "a fence with empty lines in a tight list item",
    "- a\n- ```\n  b\n\n\n  ```\n- c\n",
    newLine("c", "d"),
    "- a\n- ```\n  b\n\n\n  ```\n- c\n- d\n",
  ],
  ["two lists side by side with different bullets", "- a\n- b\n\n* c\n* d\n", newLine("b", "x"), "- a\n- b\n- x\n\n* c\n* d\n"],
  ["a code block's last empty line", "```\ncode\n\n```\n", type("code", "s"), "```\ncodes\n\n```\n"],
  ["a fenced block split in two: both halves closed", "```js\nfirst();\nsecond();\n```\n", split("first();"), "```js\nfirst();\n```\n\n```js\n\nsecond();\n```\n"],
  ["table cells beyond the header's", "| a |\n|---|\n| b | extra |\n", type("b", "x"), "| a |\n|---|\n| bx | extra |\n"],
  ["a list changed keeps its bullets", "* one\n* two\n", newLine("two", "three"), "* one\n* two\n* three\n"],
  // The first page the editor opens is known item by item and row by row, like every later one.
  ["a list's other items keep their spacing", "*   one\n*   two\n* three\n", newLine("one", "x"), "*   one\n*   x\n*   two\n* three\n"],
  [
    "a table's other rows keep their padding",
    "| key | value |\n|-----|-------|\n| a   | 1     |\n| b   | 2     |\n",
    newLine("1", "x"),
    "| key | value |\n|-----|-------|\n| a   | 1<br>x     |\n| b   | 2     |\n",
  ],
  ["a reference link stays a reference", "See [the guide][g] and more.\n\n[g]: https://x.org\n", bold("more"), "See [the guide][g] and **more**.\n\n[g]: https://x.org\n"],
  ["entities stay entities", "&copy; 2024 and&nbsp;more\n", bold("more"), "&copy; 2024 and&nbsp;**more**\n"],
  ["the page's emphasis characters", "__Note__: _a_ and more\n", bold("more"), "__Note__: _a_ and __more__\n"],
  ["an underlined heading stays underlined", "Setup\n=====\n\nText\n", bold("up"), "Set**up**\n=========\n\nText\n"],
  ["a rule stays as written", "Text and more\n\n---\n", bold("more"), "Text and **more**\n\n---\n"],
  ["a page with Windows line ends", CRLF_PAGE, type("run the setup", "s"), CRLF_PAGE.replace("run the setup", "run the setups")],
  [
    "a paragraph with Windows line ends written anew",
    CRLF_PAGE,
    bold("Verdalune"),
    CRLF_PAGE.replace("&nbsp;Verdalune", "&nbsp;**Verdalune**"),
  ],
  // A block changed beyond its letters keeps its own lines: code spans broken over two lines and
  // the blanks at the ends of lines stay where they were.
  ["a code span over two lines, a word beside it made bold", "See `else\nif` here and there\n", bold("and"), "See `else\nif` here **and** there\n"],
  [
    "a code span over two lines with Windows line ends, a word made bold",
    "See `else\r\nif` here and there\r\n",
    bold("and"),
    "See `else\r\nif` here **and** there\r\n",
  ],
  [
    "a paragraph with two code spans over lines, a letter typed",
    "Run `make\nall` first,\nthen `make\ntest` and\nread the log\nbefore you push.\n",
    type("log", "s"),
    "Run `make\nall` first,\nthen `make\ntest` and\nread the logs\nbefore you push.\n",
  ],
  ["the blank at a paragraph's end, a word made bold", "Intro\n\nThis one is the same. \n\nEnd\n", bold("one"), "Intro\n\nThis **one** is the same. \n\nEnd\n"],
  ["a list item's two end blanks, a word made bold", "* a *b*  \n* c\n", bold("a"), "* **a** *b*  \n* c\n"],
  [
    "a list item's two end blanks, a letter typed",
    "- A `one\ntwo` b\nc `three\nfour` d\ne f g\nh i j  \n- next\n",
    type(" b", "s"),
    "- A `one\ntwo` bs\nc `three\nfour` d\ne f g\nh i j  \n- next\n",
  ],
  ["a hard break's blanks, a word on its line made bold", "line one  \nline two\n", bold("one"), "line **one**  \nline two\n"],
];

describe("the rich editor changes only what the user changes", { timeout: 30_000 }, () => {
  it.each(cases)("%s", (_what, page, act_, expected) => {
    const { editor, saved } = open(page);
    act(() => act_(editor));
    expect(saved()).toBe(expected);
  });

  // Typed key by key, the blank typed last stands at the line's end until more words follow it:
  // then it is theirs, not a blank at the end to keep.
  it("a blank typed last, then an italic word or a link, writes the blank before them", () => {
    const { editor, saved } = open("# Setup\n");
    const typeKeys = (text: string) => {
      for (const letter of text) act(() => void editor.commands.insertContent(letter));
    };
    act(() => {
      editor.commands.setTextSelection(editor.state.doc.content.size - 1);
      editor.commands.keyboardShortcut("Enter");
    });
    typeKeys("Italic by key: ");
    expect(saved()).toBe("# Setup\n\nItalic by key: \n");
    act(() => void editor.commands.toggleItalic());
    typeKeys("slanted");
    act(() => void editor.commands.keyboardShortcut("Enter"));
    typeKeys("See ");
    act(() => {
      editor.chain().insertContent({ type: "text", text: "Home", marks: [{ type: "link", attrs: { href: "../index.md" } }] }).unsetMark("link").run();
    });
    expect(saved()).toBe("# Setup\n\nItalic by key: *slanted*\n\nSee [Home](../index.md)\n");
  });

  const conflict = [
    "Before",
    "",
    "<<<<<<< HEAD",
    "* run the setup",
    "* restart",
    "=======",
    "- download it",
    ">>>>>>> origin/main",
    "",
    "After",
    "",
  ].join("\r\n");

  // [button, the page then]
  const keep: [string, string][] = [
    ["Keep mine", "Before\r\n\r\n* run the setup\r\n* restart\r\n\r\nAfter\r\n"],
    ["Keep cloud", "Before\r\n\r\n- download it\r\n\r\nAfter\r\n"],
    ["Keep both", "Before\r\n\r\n* run the setup\r\n* restart\r\n\r\n- download it\r\n\r\nAfter\r\n"],
  ];

  it.each(keep)("%s writes the chosen lines exactly as they stand", async (button, expected) => {
    const { saved } = open(conflict);
    fireEvent.click(await screen.findByRole("button", { name: button }));
    expect(saved()).toBe(expected);
  });

  it("Keep mine on a side git wrote no line for takes the region's lines out and adds none", async () => {
    const { saved } = open("Before\r\n\r\n<<<<<<< HEAD\r\n=======\r\n- download it\r\n>>>>>>> origin/main\r\n\r\nAfter\r\n");
    fireEvent.click(await screen.findByRole("button", { name: "Keep mine" }));
    expect(saved()).toBe("Before\r\n\r\n\r\nAfter\r\n");
  });

  it("Use this writes the lines merged by hand with the page's line ends", async () => {
    const { saved } = open(conflict);
    fireEvent.click(await screen.findByRole("button", { name: /Edit manually/ }));
    fireEvent.change(screen.getByLabelText("Merged text"), { target: { value: "* run the setup\n* download it" } });
    fireEvent.click(screen.getByRole("button", { name: "Use this" }));
    expect(saved()).toBe("Before\r\n\r\n* run the setup\r\n* download it\r\n\r\nAfter\r\n");
  });
});

// Typed letters go in as transactions instead of through the engine's own editing: the page gets
// what it would have got had the editor read the letter back.
describe("typed letters", () => {
  function typeLetters(editor: Editor, letters: string, init: InputEventInit = {}): boolean[] {
    return [...letters].map((data, index) => {
      // In the web view the editor places the page's selection after its own step; jsdom's
      // editor has no focus to do so.
      if (index > 0) select(editor, editor.state.selection.from, editor.state.selection.to);
      const event = new InputEvent("beforeinput", { inputType: "insertText", data, bubbles: true, cancelable: true, ...init });
      editor.view.dom.dispatchEvent(event);
      return event.defaultPrevented;
    });
  }

  /** The editor's selection, and the page's as the engine would have placed it (or `elsewhere`). */
  function select(editor: Editor, from: number, to: number, elsewhere?: number): void {
    editor.commands.setTextSelection({ from, to });
    const start = editor.view.domAtPos(elsewhere ?? from);
    const end = editor.view.domAtPos(elsewhere ?? to);
    document.getSelection()!.setBaseAndExtent(start.node, start.offset, end.node, end.offset);
  }

  // [case, page, the cursor after, the selected text before it, letters, the page then]
  const typing: [string, string, string, string, string, string][] = [
    ["in a word", "Intro text.\r\n\r\nMore.\r\n", "Intro", "", "x", "Introx text.\r\n\r\nMore.\r\n"],
    ["over a selection", "Intro text.\n", "Intro text", "text", "y", "Intro y.\n"],
    ["inside bold: bold", "A **bold** word.\n", "bol", "", "d", "A **boldd** word.\n"],
    ["a Markdown shortcut still applies", "Title\n", "", "", "# ", "# Title\n"],
  ];

  it.each(typing)("%s", (_, body, cursor, selected, letters, expected) => {
    const { editor, saved } = open(body);
    const end = cursor ? after(editor, cursor) : 1;
    select(editor, end - selected.length, end);
    expect(typeLetters(editor, letters)).toEqual([...letters].map(() => true));
    expect(saved()).toBe(expected);
  });

  it("leaves composition, a selection the editor has not caught up with and a read-only editor to the engine", () => {
    const { editor, saved } = open("Intro text.\n");
    const end = after(editor, "Intro");
    select(editor, end, end, 1);
    expect(typeLetters(editor, "x")).toEqual([false]);
    select(editor, end, end);
    expect(typeLetters(editor, "x", { isComposing: true })).toEqual([false]);
    editor.setEditable(false);
    expect(typeLetters(editor, "x")).toEqual([false]);
    expect(saved()).toBeUndefined();
  });
});
