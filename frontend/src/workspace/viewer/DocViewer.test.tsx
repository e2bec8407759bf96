// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import type { DocEntry } from "../../native/types";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { DocViewer, type DocViewerProps } from "./DocViewer";

// Diagrams are drawn by their own tests; here they only have to appear in the right place.
vi.mock("./diagrams/mermaidRenderer", () => ({
  renderMermaidSvg: async () => "<svg></svg>",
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

function show(text: string, props: Partial<DocViewerProps> = {}) {
  const onNavigate = vi.fn();
  const view = render(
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
    />,
  );
  return { onNavigate, container: view.container };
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
  ])("%s links to %j", (markdown, href) => {
    const { container } = show(markdown + "\n");
    expect(container.querySelector(".prose-doc a")?.getAttribute("href") ?? null).toBe(href);
  });

  it.each([
    ["![x](./img/a.png)", asset("guide/img/a.png")],
    ["![x](/_assets/a.png#frag)", asset("_assets/a.png")],
    ["![x](../_assets/b.png)", asset("_assets/b.png")],
    ["![x](https://example.com/c.png)", "https://example.com/c.png"],
    ["![x](data:image/png;base64,iVBORw0KGgo=)", "data:image/png;base64,iVBORw0KGgo="],
    ["![x](file:///etc/passwd)", null],
  ])("%s loads from %j", (markdown, src) => {
    const { container } = show(markdown + "\n");
    expect(container.querySelector(".prose-doc img")?.getAttribute("src") ?? null).toBe(src);
  });

  it("sends each kind of link where it belongs and never follows it in the page", () => {
    const { onNavigate } = show(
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
});

describe("DocViewer page", () => {
  it("takes the title from the front matter, else from the list, and shows the draft badge", () => {
    show("---\ntitle: From the page\n---\n\nBody\n", { hasDraft: true });
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("From the page");
    expect(screen.getByText("Draft").getAttribute("title")).toBe("Unsaved draft — press Ctrl+S to save");
    cleanup();
    show("Body only\n");
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Setup from the list");
    expect(screen.queryByText("Draft")).toBeNull();
  });

  it("draws the banner from the docs tree, centred unless the page says otherwise", () => {
    const banner = () => screen.getByRole("img", { name: "Banner page" });
    show("---\ntitle: Banner page\nbanner: _assets/top.jpg\n---\nx\n");
    expect(banner().style.backgroundImage).toBe(`url("${asset("_assets/top.jpg")}")`);
    expect(banner().style.backgroundPosition).toBe("50% 50%");
    cleanup();
    show("---\ntitle: Banner page\nbanner: _assets/top.jpg\nbannerPosition: 20% 80%\n---\nx\n");
    expect(banner().style.backgroundPosition).toBe("20% 80%");
  });

  it("draws diagram and sketch blocks without the pre around them, other code inside it", async () => {
    const { container } = show("```mermaid\ngraph TD\nA-->B\n```\n\n```fendra\nbox\n```\n\n```ts\nlet a = 1;\n```\n");
    await act(async () => {});
    expect(container.querySelector("pre [data-testid=mermaid-diagram]")).toBeNull();
    expect(container.querySelector("[data-testid=mermaid-diagram]")).not.toBeNull();
    const pres = [...container.querySelectorAll(".prose-doc pre")];
    expect(pres.map((pre) => pre.querySelector("code")?.className)).toEqual(["hljs language-ts"]);
    expect(pres.every((pre) => pre.parentElement?.tagName !== "PRE")).toBe(true);
    const sketch = container.querySelector(".prose-doc .sketch-frame");
    expect(sketch?.parentElement?.tagName).not.toBe("PRE");
  });

  it("selects the page of a link and scrolls to its heading once that page shows", () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame", "Date"] });
    try {
      const scrolled: string[] = [];
      Element.prototype.scrollIntoView = function (this: Element) {
        scrolled.push(this.id);
      };
      const { onNavigate } = show("[go](other.md#second-part)\n");
      fireEvent.click(screen.getByText("go"));
      expect(onNavigate).toHaveBeenCalledWith("guide/other.md");
      act(() => vi.advanceTimersByTime(200));
      expect(scrolled).toEqual([]);
      cleanup();
      show("## First\n\n## Second part\n", { relPath: "guide/other.md" });
      act(() => vi.advanceTimersByTime(200));
      expect(scrolled).toEqual(["second-part"]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("shows the pager only with a neighbour, and pages by rel_path", () => {
    show("x\n");
    expect(screen.queryByRole("navigation", { name: "Doc navigation" })).toBeNull();
    cleanup();
    const { onNavigate } = show("x\n", { next: entry("02-next.md", "Next page") });
    const pager = screen.getByRole("navigation", { name: "Doc navigation" });
    expect(pager.textContent).not.toContain("Previous");
    fireEvent.click(screen.getByText("Next page"));
    expect(onNavigate).toHaveBeenCalledWith("02-next.md");
  });
});
