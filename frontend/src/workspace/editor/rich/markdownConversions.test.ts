// @vitest-environment jsdom
// The conversions a page goes through in the rich editor, case by case: what the editor writes
// for a block when it writes it anew (a block the user changed), in the way the page wrote it,
// and what never reaches the editor as live HTML.
import { afterAll, describe, expect, it } from "vitest";
import { editorHtmlToMarkdown } from "./editorHtmlToMarkdown";
import { markdownToEditorHtml } from "./markdownToEditorHtml";
import type { PageContext } from "./pageContext";
import { createTestEditor, tripThrough } from "./roundTripHarness";

const editor = createTestEditor();
afterAll(() => editor.destroy());

describe("a block written anew, the way the page wrote it", { timeout: 30_000 }, () => {
  // [what, page text, written back]
  const cases: [string, string, string][] = [
    ["an ATX heading", "## Setup", "## Setup"],
    ["a setext heading stays underlined", "Setup\n=====", "Setup\n====="],
    ["a setext underline of its own length", "Setup\n===", "Setup\n==="],
    ["a heading ending in a lone #", "## Issue \\#", "## Issue \\#"],
    ["a heading ending in C#", "## C#", "## C#"],
    ["escaped heading mark", "\\# not a heading", "\\# not a heading"],
    ["escaped ordered-list mark", "1\\. not a list", "1\\. not a list"],
    ["escaped bullet", "\\- not a list", "\\- not a list"],
    ["escaped asterisks", "\\*not emphasis\\*", "\\*not emphasis\\*"],
    ["a \")\" list mark in text", "1\\) not a list", "1\\) not a list"],
    ["text that looks like HTML", "a < b and \\<div>", "a < b and \\<div>"],
    ["text that looks like an entity", "\\&copy; stays", "\\&copy; stays"],
    ["a word with underscores", "snake_case_name", "snake_case_name"],
    ["nested emphasis", "*a **b** c* and ***both***", "*a **b** c* and ***both***"],
    ["emphasis inside strong", "**a *b* c**", "**a *b* c**"],
    ["emphasis with underscores", "_em_ and __strong__", "_em_ and __strong__"],
    ["strikethrough", "~~gone~~", "~~gone~~"],
    ["a tilde in text", "~/docs", "\\~/docs"],
    ["underline", "<u>under</u> line", "<u>under</u> line"],
    ["a paragraph over two lines", "one line\nand the next", "one line\nand the next"],
    ["a hard break with blanks", "one  \ntwo", "one  \ntwo"],
    ["a hard break with a backslash", "one\\\ntwo", "one\\\ntwo"],
    ["a bullet list keeps its bullet", "* a\n* b", "* a\n* b"],
    ["a bullet list keeps its spacing", "-   a\n-   b", "-   a\n-   b"],
    ["a loose bullet list", "- a\n\n- b", "- a\n\n- b"],
    ["a nested list", "- a\n  + b\n- c", "- a\n  + b\n- c"],
    ["an ordered list from 3", "3. three\n4. four", "3. three\n4. four"],
    ["an ordered list with \")\" and one number", "1) a\n1) b", "1) a\n1) b"],
    ["an empty ordered item", "1. a\n2.\n3. c", "1. a\n2. \n3. c"],
    ["a horizontal rule", "---", "---"],
    ["a horizontal rule of stars", "***", "***"],
    ["a block quote", "> quoted\n> lines", "> quoted\n> lines"],
    ["inline code with a backtick", "`` a`b ``", "``a`b``"],
    ["a fence holding backticks", "```\na ``` b\n```", "````\na ``` b\n````"],
    ["a fence with a language and more", "```js title=x\nlet a;\n```", "```js title=x\nlet a;\n```"],
    ["an indented code block", "    code\n\n    more", "    code\n\n    more"],
    ["a fence of tildes", "~~~~\ncode\n~~~~", "~~~~\ncode\n~~~~"],
    ["a fence ending in an empty line", "```\ncode\n\n```", "```\ncode\n\n```"],
    ["an image with a title", '![Logo](_assets/logo.png "The logo")', '![Logo](_assets/logo.png "The logo")'],
    ["an image path with a blank", "![a](<_assets/my logo.png>)", "![a](_assets/my%20logo.png)"],
    ["a link with a title", '[Setup](guide/setup.md "How")', '[Setup](guide/setup.md "How")'],
    ["a link with parentheses", "[w](https://x.org/a_(b))", "[w](https://x.org/a_\\(b\\))"],
    ["an autolink", "<https://example.com>", "<https://example.com>"],
    ["a bare address", "see https://example.com now", "see https://example.com now"],
    ["an e-mail autolink", "<me@example.com>", "<me@example.com>"],
    ["a www address", "www.example.com", "www.example.com"],
    ["a bare address in bold", "**https://x.org/**", "**https://x.org/**"],
    ["a bare address in a sentence in italics", "*see https://x.org.*", "*see https://x.org.*"],
    ["a table keeps its column line", "| a | b |\n|---|---|\n| 1 | 2 |", "| a | b |\n|---|---|\n| 1 | 2 |"],
    ["a \"|\" in a cell", "| a | b |\n|---|---|\n| x \\| y | z |", "| a | b |\n|---|---|\n| x \\| y | z |"],
    ["formatting in a cell", "| a |\n|---|\n| **b** `c` |", "| a |\n|---|\n| **b** `c` |"],
    ["a line break in a cell, as the page wrote it", "| a | b |\n|---|---|\n| 1<br/>2 | 3<BR>4 |", "| a | b |\n|---|---|\n| 1<br/>2 | 3<BR>4 |"],
    ["inline code of one blank", "a` `b and `x`", "a` `b and `x`"],
    ["inline code ending in a blank before more code", "`static `**`create`**`()`", "`static `**`create`**`()`"],
    ["aligned columns", "| a | b | c |\n|:--|:-:|--:|\n| 1 | 2 | 3 |", "| a | b | c |\n|:--|:-:|--:|\n| 1 | 2 | 3 |"],
    ["task items", "- [ ] open\n- [x] done", "- [ ] open\n- [x] done"],
    ["formatting in a task item", "- [ ] **bold** and [link](a.md)", "- [ ] **bold** and [link](a.md)"],
    ["a nested task item", "- [x] parent\n  - [ ] child", "- [x] parent\n  - [ ] child"],
    ["a task item with a second paragraph", "- [ ] first\n\n  second", "- [ ] first\n\n  second"],
    ["a raw HTML block", "<details>\n<summary>More</summary>\n\nHidden\n\n</details>", "<details>\n<summary>More</summary>\n\nHidden\n\n</details>"],
    ["an HTML comment", "<!-- keep me -->\n\ntext", "<!-- keep me -->\n\ntext"],
    ["inline HTML", "press <kbd>Ctrl</kbd> now", "press <kbd>Ctrl</kbd> now"],
    ["a footnote", "See[^1].\n\n[^1]: The note.", "See[^1].\n\n[^1]: The note."],
    ["a footnote over two paragraphs", "A[^n]\n\n[^n]: First.\n\n    Second.", "A[^n]\n\n[^n]: First.\n\n    Second."],
    ["a reference link and its definition", "[a][r]\n\n[r]: https://x.org", "[a][r]\n\n[r]: https://x.org"],
    ["a collapsed and a shortcut reference", "[r][] and [r]\n\n[r]: https://x.org", "[r][] and [r]\n\n[r]: https://x.org"],
    ["a reference image", "![logo][l]\n\n[l]: _assets/logo.png", "![logo][l]\n\n[l]: _assets/logo.png"],
    ["linked inline code", "[`parse`](https://x.org/parse)", "[`parse`](https://x.org/parse)"],
    ["strong, emphasised and struck inline code", "**`a`** *`b`* ~~`c`~~", "**`a`** *`b`* ~~`c`~~"],
    ["a link label of code and text over a line break", "[the `parse`\nfunction](https://x.org)", "[the `parse`\nfunction](https://x.org)"],
    ["entities the page writes", "&copy; 2024&nbsp;Verdalune", "&copy; 2024&nbsp;Verdalune"],
    ["front matter at the top of the body", "---\ntitle: x\n---\n# A", "---\ntitle: x\n---\n\n# A"],
    ["a sketch fence with a page name", "```fendra:Login Page\nelement a\n```", "```fendra:Login Page\nelement a\n```"],
    ["a sketch fence with blank lines", "```fendra\na\n\nb\n```", "```fendra\na\n\nb\n```"],
    ["an unsafe link stays as written", "[x](javascript:alert(1))", "[x](javascript:alert(1))"],
    ["an unsafe link in mixed case stays as written", "[x](JavaScript:alert(1))", "[x](JavaScript:alert(1))"],
    ["a data image stays as written", "![x](data:image/png;base64,AAAA)", "![x](data:image/png;base64,AAAA)"],
  ];

  it.each(cases)("%s", (_what, page, written) => {
    expect(tripThrough(editor, page)).toBe(written);
  });
});

describe("what reaches the editor", { timeout: 30_000 }, () => {
  it("never carries live HTML from the page: raw tags are text of kept blocks", () => {
    const html = markdownToEditorHtml('<img src="x" onerror="alert(1)">\n\nand <img src=y onerror=alert(2)> inline');
    const doc = new DOMParser().parseFromString(html, "text/html");
    expect(doc.querySelectorAll("img")).toHaveLength(0);
    expect(doc.querySelector("[data-verbatim-block]")?.getAttribute("data-source")).toBe('<img src="x" onerror="alert(1)">');
    expect(doc.querySelector("[data-verbatim-inline]")?.getAttribute("data-source")).toBe("<img src=y onerror=alert(2)>");
  });

  it("makes no live link of a protocol that runs code, and keeps the link as written", () => {
    for (const address of ["javascript:alert(1)", "JAVASCRIPT:x", "vbscript:x", "data:text/html,x"]) {
      const html = markdownToEditorHtml(`[x](${address})`);
      expect(html).not.toContain("<a");
      const doc = new DOMParser().parseFromString(html, "text/html");
      expect(doc.querySelector("[data-verbatim-inline]")?.getAttribute("data-source")).toBe(`[x](${address})`);
    }
    expect(markdownToEditorHtml("[x](guide/setup.md) [y](mailto:a@b.c)")).toMatch(/href="guide\/setup.md".*href="mailto:a@b.c"/);
  });

  const DOCS_ADDRESS = "asset://localhost/%2Fp%2Fdocs%2F";
  const page: PageContext = {
    imageAddress: (src) => (/^[a-z][a-z0-9+.-]*:|^\/\//i.test(src) ? null : `${DOCS_ADDRESS}${encodeURIComponent(src)}`),
    writtenSource: (address) =>
      address.startsWith(DOCS_ADDRESS) ? decodeURIComponent(address.slice(DOCS_ADDRESS.length)) : null,
    fromDocsPath: (path) => path,
  };

  it("shows images from their files and writes back the path as it was written", () => {
    const html = markdownToEditorHtml("![a](_assets/a.png) ![b](https://x.org/b.png)", page);
    const images = Array.from(new DOMParser().parseFromString(html, "text/html").querySelectorAll("img"));
    expect(images.map((img) => [img.getAttribute("src"), img.getAttribute("data-rel-src")])).toEqual([
      [`${DOCS_ADDRESS}_assets%2Fa.png`, "_assets/a.png"],
      ["https://x.org/b.png", null],
    ]);
    editor.commands.setContent(html, { emitUpdate: false });
    expect(editorHtmlToMarkdown(editor.getHTML(), page)).toBe("![a](_assets/a.png) ![b](https://x.org/b.png)");
  });

  it("writes an image shown from a docs file as its docs path, and leaves other addresses", () => {
    const html = '<p><img src="asset://localhost/%2Fp%2Fdocs%2F_assets%2Fc.png" alt="c"><img src="asset://localhost/%2Fother%2Fd.png" alt="d"></p>';
    expect(editorHtmlToMarkdown(html, page)).toBe("![c](_assets/c.png)![d](asset://localhost/%2Fother%2Fd.png)");
  });

  it("writes a finished upload under its stored path and leaves out one still uploading", () => {
    const uploads = new Map([["blob:done", "_assets/done.png"]]);
    const html = '<p><img src="blob:done" alt="a"> and <img src="blob:pending" alt="b"></p>';
    expect(editorHtmlToMarkdown(html, page, uploads)).toBe("![a](_assets/done.png) and");
  });
});
