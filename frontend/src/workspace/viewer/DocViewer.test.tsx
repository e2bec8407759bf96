// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import type { DocEntry } from "../../native/types";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { DocViewer, type DocViewerProps } from "./DocViewer";

// Diagrams are drawn by their own tests; here they only have to appear in the right place, and
// one carries the links a diagram's nodes may be given.
const LINKED_SVG = `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">${[
  "/?route=updater",
  "/?path=/some/other/folder",
  "../index.md",
  "https://example.com/node",
  "#local",
]
  .map((address) => `<a xlink:href="${address}"><text>${address}</text></a>`)
  .join("")}<a href="other.md"><text>svg2 link</text></a></svg>`;
vi.mock("./diagrams/mermaidRenderer", () => ({
  renderMermaidSvg: async (_id: string, source: string) => (source.includes("click") ? LINKED_SVG : "<svg></svg>"),
  removeMermaidScratch: () => {},
}));

const ROOT = "/w/proj";
const asset = (rel: string) => `asset://localhost/${encodeURIComponent(`${ROOT}/.project/docs/${rel}`)}`;

let fake: FakeBridge;
beforeEach(() => {
  fake = createFakeBridge("project-0000abcd");
  fake.handle("open_local_file", null);
  setBridgeForTests(fake);
});
afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
});

const entry = (rel_path: string, title: string): DocEntry => ({
  id: rel_path.replace(/\.md$/, ""),
  rel_path,
  title,
  icon: null,
  depth: 0,
  parent_id: null,
  is_dir: false,
});

const viewer = (text: string, props: Partial<DocViewerProps>, onNavigate: (path: string) => void) => (
  <DocViewer
    projectRoot={ROOT}
    relPath="guide/setup.md"
    title="Setup from the list"
    text={text}
    hasDraft={false}
    previous={null}
    next={null}
    onNavigate={onNavigate}
    {...props}
  />
);

/** Waits until every slice of the body is on the page. */
async function bodyShown(container: HTMLElement) {
  await waitFor(() => expect(container.querySelector(".prose-doc")?.getAttribute("data-render-state")).toBe("done"));
}

async function show(text: string, props: Partial<DocViewerProps> = {}) {
  const onNavigate = vi.fn();
  const view = render(viewer(text, props, onNavigate));
  await bodyShown(view.container);
  const rerender = async (next: string, nextProps: Partial<DocViewerProps> = props) => {
    view.rerender(viewer(next, nextProps, onNavigate));
    await bodyShown(view.container);
  };
  return { onNavigate, container: view.container, rerender };
}

describe("DocViewer links and images", () => {
  it.each([
    ["[a](../index.md)", "#index.md"],
    ["[a](other.md#install)", "#guide/other.md"],
    ["[a](/_assets/manual.pdf)", "#_assets/manual.pdf"],
    ["[a](#local)", "#local"],
    ["[a](https://example.com/x)", "https://example.com/x"],
    ["[a](MAILTO:me@example.com)", "MAILTO:me@example.com"],
    ["[a](javascript:alert(1))", null],
    ["[a]()", null],
  ])("%s links to %j", async (markdown, href) => {
    const { container } = await show(markdown + "\n");
    expect(container.querySelector(".prose-doc a")?.getAttribute("href") ?? null).toBe(href);
  });

  it.each([
    ["![x](./img/a.png)", asset("guide/img/a.png")],
    ["![x](/_assets/a.png#frag)", asset("_assets/a.png")],
    ["![x](../_assets/b.png)", asset("_assets/b.png")],
    ["![x](https://example.com/c.png)", "https://example.com/c.png"],
    ["![x](data:image/png;base64,iVBORw0KGgo=)", "data:image/png;base64,iVBORw0KGgo="],
    ["![x](file:///etc/passwd)", null],
  ])("%s loads from %j", async (markdown, src) => {
    const { container } = await show(markdown + "\n");
    expect(container.querySelector(".prose-doc img")?.getAttribute("src") ?? null).toBe(src);
  });

  it("sends each kind of link where it belongs and never follows it in the page", async () => {
    const { onNavigate } = await show(
      "[page](../index.md) [heading](other.md#install) [web](https://example.com) [file](/_assets/manual.pdf)\n",
    );
    const click = (name: string) => fireEvent.click(screen.getByText(name));
    click("page");
    click("heading");
    expect(onNavigate.mock.calls).toEqual([["index.md"], ["guide/other.md"]]);
    click("web");
    expect(fake.opened).toEqual(["https://example.com"]);
    click("file");
    expect(fake.callsOf("open_local_file")).toEqual([{ path: `${ROOT}/.project/docs/_assets/manual.pdf` }]);
    expect(window.location.hash).toBe("");
  });

  it("follows a diagram's links by the same rules and never lets the web view follow one elsewhere", async () => {
    const { onNavigate } = await show("```mermaid\nflowchart LR\nclick A\n```\n");
    await waitFor(() => expect(screen.getByText("svg2 link")).toBeTruthy());
    // fireEvent answers false when the click's default (the web view following the link) was cancelled.
    const followedByTheWebView = (name: string) => fireEvent.click(screen.getByText(name));
    expect(
      ["/?route=updater", "/?path=/some/other/folder", "../index.md", "https://example.com/node", "svg2 link", "#local"].map(
        followedByTheWebView,
      ),
    ).toEqual([false, false, false, false, false, true]);
    expect(onNavigate.mock.calls).toEqual([["index.md"], ["guide/other.md"]]);
    expect(fake.opened).toEqual(["https://example.com/node"]);
    // Addresses of the app are no files of the tree: the native side finds none and opens nothing.
    expect(fake.callsOf("open_local_file")).toEqual([
      { path: `${ROOT}/.project/docs/?route=updater` },
      { path: `${ROOT}/.project/docs/?path=/some/other/folder` },
    ]);
  });
});

describe("DocViewer page", () => {
  it("takes the title from the front matter, else from the list, and shows the draft badge", async () => {
    await show("---\ntitle: From the page\n---\n\nBody\n", { hasDraft: true });
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("From the page");
    expect(screen.getByText("Draft").getAttribute("title")).toBe("Unsaved draft — press Ctrl+S to save");
    cleanup();
    await show("Body only\n");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Setup from the list");
    expect(screen.queryByText("Draft")).toBeNull();
  });

  it("draws the banner from the docs tree, centred unless the page says otherwise", async () => {
    const banner = () => screen.getByRole("img", { name: "Banner page" });
    await show("---\ntitle: Banner page\nbanner: _assets/top.jpg\n---\nx\n");
    expect(banner().style.backgroundImage).toBe(`url("${asset("_assets/top.jpg")}")`);
    expect(banner().style.backgroundPosition).toBe("50% 50%");
    cleanup();
    await show("---\ntitle: Banner page\nbanner: _assets/top.jpg\nbannerPosition: 20% 80%\n---\nx\n");
    expect(banner().style.backgroundPosition).toBe("20% 80%");
  });

  it("draws diagram and sketch blocks without the pre around them, other code highlighted inside it", async () => {
    const { container } = await show("```mermaid\ngraph TD\nA-->B\n```\n\n```fendra\nbox\n```\n\n```ts\nlet a = 1;\n```\n");
    await waitFor(() => expect(container.querySelector("[data-testid=mermaid-diagram]")).not.toBeNull());
    expect(container.querySelector("pre [data-testid=mermaid-diagram]")).toBeNull();
    await waitFor(() => expect(container.querySelector(".prose-doc pre code .hljs-keyword")?.textContent).toBe("let"));
    const pres = [...container.querySelectorAll(".prose-doc pre")];
    expect(pres.map((pre) => pre.querySelector("code")?.className)).toEqual(["hljs language-ts"]);
    const sketch = container.querySelector(".prose-doc .sketch-frame");
    expect(sketch).not.toBeNull();
    expect(sketch?.closest("pre")).toBeNull();
  });

  it("selects the page of a link and scrolls to its heading once that page shows", async () => {
    const scrolled: string[] = [];
    Element.prototype.scrollIntoView = function (this: Element) {
      scrolled.push(this.id);
    };
    const { onNavigate } = await show("[go](other.md#second-part)\n");
    fireEvent.click(screen.getByText("go"));
    expect(onNavigate).toHaveBeenCalledWith("guide/other.md");
    await new Promise((resolve) => setTimeout(resolve, 150));
    expect(scrolled).toEqual([]);
    cleanup();
    await show("## First\n\n## Second part\n", { relPath: "guide/other.md" });
    await waitFor(() => expect(scrolled).toContain("second-part"));
    expect(new Set(scrolled)).toEqual(new Set(["second-part"]));
  });

  it("shows the pager only with a neighbour, and pages by rel_path", async () => {
    await show("x\n");
    expect(screen.queryByRole("navigation", { name: "Doc navigation" })).toBeNull();
    cleanup();
    const { onNavigate } = await show("x\n", { next: entry("02-next.md", "Next page") });
    const pager = screen.getByRole("navigation", { name: "Doc navigation" });
    expect(pager.textContent).not.toContain("Previous");
    fireEvent.click(screen.getByText("Next page"));
    expect(onNavigate).toHaveBeenCalledWith("02-next.md");
  });
});

const region = (ours: string, theirs: string) => `<<<<<<< HEAD\n${ours}\n=======\n${theirs}\n>>>>>>> origin/main\n`;

describe("DocViewer in a merge", () => {
  const sides = (container: HTMLElement) =>
    [...container.querySelectorAll("[data-conflict-view=read-only]")].map((block) =>
      [...block.querySelectorAll("pre[data-side]")].map((pre) => pre.textContent),
    );

  it.each([
    ["one region between paragraphs", `Before.\n\n${region("mine", "cloud")}\nAfter.\n`, [["mine", "cloud"]], ["Before.", "After."]],
    ["two regions, the text between as it was", `${region("1", "2")}\nBetween **bold**.\n\n${region("3", "4")}`, [["1", "2"], ["3", "4"]], ["Between bold."]],
    ["Markdown and markup in a side stay plain text", region("# Title\n- item **b**", "a < b && c > d"), [["# Title\n- item **b**", "a < b && c > d"]], []],
    ["an empty side", region("", "cloud"), [["(empty)", "cloud"]], []],
    ["a region with no closing line stays Markdown", "<<<<<<< HEAD\nmine\n=======\ncloud\n", [], ["<<<<<<< HEAD"]],
  ])("%s", async (_what, body, blocks, texts) => {
    const { container } = await show(body, { conflicted: true });
    await waitFor(() => expect(sides(container)).toEqual(blocks));
    const outside = [...container.querySelectorAll(".prose-doc :is(p, h1)")].map((p) => p.textContent);
    for (const text of texts) expect(outside.some((shown) => shown?.includes(text))).toBe(true);
    expect(container.querySelector(".conflict-block button")).toBeNull();
    if (blocks.length > 0) expect(container.querySelector(".prose-doc h1, .prose-doc h2, .prose-doc blockquote")).toBeNull();
  });

  it("reads the markers as Markdown on a page that is not in conflict", async () => {
    const { container } = await show(region("mine", "cloud"));
    expect(sides(container)).toEqual([]);
    expect(container.querySelector(".prose-doc h1")?.textContent).toContain("mine");
  });
});

describe("DocViewer when the text or the page changes", () => {
  it("keeps what did not change in place, with its diagram, and drops the rest", async () => {
    const page = (middle: string) => `# Top\n\n\`\`\`mermaid\ngraph TD\nA-->B\n\`\`\`\n\n${"Filler words here. ".repeat(400)}\n\n## ${middle}\n`;
    const { container, rerender } = await show(page("Old end"));
    await waitFor(() => expect(container.querySelector("[data-testid=mermaid-diagram]")).not.toBeNull());
    const diagram = container.querySelector("[data-testid=mermaid-diagram]");
    await rerender(page("New end"));
    expect(container.querySelector("[data-testid=mermaid-diagram]")).toBe(diagram);
    expect(container.querySelector(".prose-doc h2")?.textContent).toBe("New end");
    expect(container.querySelectorAll(".prose-doc h2")).toHaveLength(1);

    // A block's own text is part of what makes a slice the same.
    await rerender(page("New end").replace("A-->B", "A-->C"));
    await waitFor(() => expect(container.querySelector("[data-testid=mermaid-diagram]")).not.toBe(diagram));

    await rerender("# Another page\n", { relPath: "other.md" });
    expect(container.querySelector("[data-testid=mermaid-diagram]")).toBeNull();
    expect(container.querySelector(".prose-doc")?.textContent).toBe("Another page\n");
  });

  it("shows only the page selected last when the selection moves on while a page is prepared", async () => {
    const long = Array.from({ length: 300 }, (_, i) => `## Long ${i}\n\n${"text ".repeat(100)}\n`).join("\n");
    const onNavigate = vi.fn();
    const view = render(viewer(long, { relPath: "long.md" }, onNavigate));
    view.rerender(viewer("# Short\n", { relPath: "short.md" }, onNavigate));
    await bodyShown(view.container);
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect([...view.container.querySelectorAll(".prose-doc h1, .prose-doc h2")].map((h) => h.textContent)).toEqual(["Short"]);
  });
});
