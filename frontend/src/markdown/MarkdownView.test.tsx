// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { highlightCode } from "./codeHighlight";
import { markdownToHtml } from "./markdownHtml";
import { MarkdownView } from "./MarkdownView";

afterEach(cleanup);

const draw = (markdown: string, options: { gfm?: boolean } = {}) =>
  render(<MarkdownView markdown={markdown} {...options} />).container;

describe("MarkdownView", () => {
  it("shows raw HTML as text and runs none of it", () => {
    const html = draw('<script>window.ran = 1</script>\n\nA <img src="x" onerror="window.ran = 2"> b <u>under</u>\n');
    expect(html.querySelector("script, img")).toBeNull();
    expect(html.textContent).toContain("<script>window.ran = 1</script>");
    expect(html.textContent).toContain('<img src="x" onerror="window.ran = 2">');
  });

  it("draws the rich editor's <u> pairs as underline and no other tag", () => {
    const html = draw("a <u>under *lined*</u> b <U>caps</U> <u>open only\n\n<u onclick=\"x\">attr</u> <b>bold</b>\n");
    expect([...html.querySelectorAll("u")].map((u) => u.innerHTML)).toEqual(["under <em>lined</em>", "caps"]);
    expect(html.querySelector("b, [onclick]")).toBeNull();
    expect(html.textContent).toContain("<u>open only");
    expect(html.textContent).toContain('<u onclick="x">attr</u> <b>bold</b>');
  });

  it("draws a table cell's <br> as the line break the rich editor wrote, and no other", () => {
    const html = draw("| a |\n|---|\n| one<br>two<BR/>three |\n\n- | b |\n  |---|\n  | c<br />d |\n\nx<br>y <br onclick=\"z\">\n");
    expect([...html.querySelectorAll("td")].map((td) => td.innerHTML)).toEqual(["one<br>two<br>three", "c<br>d"]);
    expect(html.querySelector("p")?.textContent).toBe('x<br>y <br onclick="z">');
  });

  it("gives every heading an identifier, numbering repeats across levels, afresh per rendering", () => {
    const text = "# Setup\n\n## Setup\n\n### Setup\n\n## Other `code`\n";
    const ids = () => [...draw(text).querySelectorAll("h1, h2, h3")].map((h) => h.id);
    expect(ids()).toEqual(["setup", "setup-1", "setup-2", "other-code"]);
    cleanup();
    expect(ids()).toEqual(["setup", "setup-1", "setup-2", "other-code"]);
  });

  it("makes unsafe link and image addresses inert", () => {
    const html = draw("[a](javascript:alert(1)) [b](https://example.com) ![c](file:///etc/passwd)\n");
    const links = [...html.querySelectorAll("a")];
    expect(links.map((a) => a.getAttribute("href"))).toEqual(["", "https://example.com"]);
    expect(html.querySelector("img")?.getAttribute("src")).toBe("");
  });

  it("draws the GitHub extensions only when asked", () => {
    const text = "| a | b |\n|---|---|\n| 1 | 2 |\n\n- [x] done\n\n~~gone~~ www.example.com\n";
    const gfm = draw(text);
    expect(gfm.querySelector("table td")?.textContent).toBe("1");
    expect(gfm.querySelector<HTMLInputElement>('input[type="checkbox"]')?.checked).toBe(true);
    expect(gfm.querySelector("del")?.textContent).toBe("gone");
    expect(gfm.querySelector("a")?.getAttribute("href")).toBe("http://www.example.com");
    cleanup();
    const plain = draw(text, { gfm: false });
    expect(plain.querySelector("table, del, input, a")).toBeNull();
  });

  it("highlights code that names its language and guesses none", () => {
    const html = render(
      <div dangerouslySetInnerHTML={{ __html: markdownToHtml("```js\nconst a = 1;\n```\n\n```\nconst b = 2;\n```\n\n```nolang\nx\n```\n", { gfm: true, highlight: highlightCode }) }} />,
    ).container;
    const [named, bare, unknown] = [...html.querySelectorAll("pre code")];
    expect(named.className).toBe("hljs language-js");
    expect(named.querySelector(".hljs-keyword")?.textContent).toBe("const");
    expect(bare.className).toBe("");
    expect(bare.querySelector("span")).toBeNull();
    expect(unknown.textContent).toBe("x\n");
    cleanup();
    expect(draw("```js\nconst a = 1;\n```\n").querySelector(".hljs-keyword")).toBeNull();
  });
});
