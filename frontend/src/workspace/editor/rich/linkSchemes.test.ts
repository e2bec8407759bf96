// @vitest-environment jsdom
// The reading view and the rich editor link the same addresses, and an edit in the rich editor
// never turns a page's link into plain text because of its scheme: a link either view shows as a
// link stays one, and any other keeps its Markdown byte for byte.
import type { Editor } from "@tiptap/core";
import { afterAll, describe, expect, it } from "vitest";
import { markdownToHtml } from "../../../markdown/markdownHtml";
import { createTestEditor, openBody, savedBody } from "./roundTripHarness";

const ADDRESSES: [address: string, linked: boolean][] = [
  ["https://example.org/a", true],
  ["HTTP://example.org", true],
  ["irc://irc.example.org/docs", true],
  ["ircs://irc.example.org:6697/docs", true],
  ["mailto:team@example.org", true],
  ["xmpp:team@example.org", true],
  ["guide/setup.md", true],
  ["../index.md#intro", true],
  ["#install", true],
  ["notes/a:b.md", true],
  ["tel:+15550100", false],
  ["ftp://files.example.org/a", false],
  ["sms:+15550100", false],
  ["javascript:alert(1)", false],
  ["JavaScript:alert(1)", false],
  ["vbscript:msgbox(1)", false],
  ["data:text/html,x", false],
  ["file:///etc/passwd", false],
];

const editor = createTestEditor();
afterAll(() => editor.destroy());

/** The position just after the first `text` in the document. */
function after(editor: Editor, text: string): number {
  let found = -1;
  editor.state.doc.descendants((node, pos) => {
    if (found === -1 && node.isText && node.text!.includes(text)) found = pos + node.text!.indexOf(text) + text.length;
  });
  if (found === -1) throw new Error(`no ${text} in the document`);
  return found;
}

function linksInEditor(): string[] {
  const hrefs: string[] = [];
  editor.state.doc.descendants((node) => {
    for (const mark of node.marks) if (mark.type.name === "link") hrefs.push(String(mark.attrs.href));
  });
  return hrefs;
}

describe.each(ADDRESSES)("a link to %s (linked: %s)", (address, linked) => {
  const link = `[the place](${address})`;
  const page = `Intro line.\r\n\r\nSee ${link} soon, then go.\r\n\r\n* end\r\n`;

  it("is a live link in the reading view exactly when it is one in the rich editor", () => {
    const shown = new DOMParser().parseFromString(markdownToHtml(link, { gfm: true }), "text/html");
    expect(shown.querySelector("a")?.getAttribute("href")).toBe(linked ? address : "");
    openBody(editor, page);
    expect(linksInEditor()).toEqual(linked ? [address] : []);
  });

  it("keeps its bytes when its own paragraph is typed in", () => {
    openBody(editor, page);
    editor.chain().setTextSelection(after(editor, "soon")).insertContent("er").run();
    expect(savedBody(editor)).toBe(page.replace("soon,", "sooner,"));
  });

  it("keeps its Markdown when its own paragraph is written anew", () => {
    openBody(editor, page);
    const end = after(editor, "then");
    editor.chain().setTextSelection({ from: end - 4, to: end }).toggleBold().run();
    expect(savedBody(editor)).toBe(page.replace("then", "**then**"));
  });
});

describe("an address written in angle brackets", () => {
  it.each([
    ["<irc://irc.example.org/docs>", true],
    ["<tel:+15550100>", false],
  ])("%s keeps its form through an edit of its paragraph", (written, linked) => {
    const page = `Ask in ${written} today.\n`;
    openBody(editor, page);
    expect(linksInEditor()).toHaveLength(linked ? 1 : 0);
    const end = after(editor, "today");
    editor.chain().setTextSelection({ from: end - 5, to: end }).toggleBold().run();
    expect(savedBody(editor)).toBe(`Ask in ${written} **today**.\n`);
  });
});
