// @vitest-environment jsdom
// A key press in an editor renders the editor, and the marks that show a page has a draft when
// the draft begins; the rest of the window (header, sidebar, tree, panels, bars, dialogs) stays
// as it was. The editors are stand-ins here: what is under test is how the window follows the
// store, not the editors' own work.
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createElement, type ChangeEvent } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../native/bridge";
import { fakeProject, ROOT, type FakeProject } from "../test/fakeProject";
import { rendered, resetRenders } from "../test/renderCounts";
import { ProjectWorkspace } from "./ProjectWorkspace";

vi.mock("./WorkspaceHeader", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./WorkspaceHeader")>(), import("../test/renderCounts")]);
  return { ...m, WorkspaceHeader: counted("header", m.WorkspaceHeader) };
});
vi.mock("./Sidebar", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./Sidebar")>(), import("../test/renderCounts")]);
  return { ...m, Sidebar: counted("sidebar", m.Sidebar) };
});
vi.mock("./tree/DocTree", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./tree/DocTree")>(), import("../test/renderCounts")]);
  return { ...m, DocTree: counted("tree", m.DocTree) };
});
vi.mock("./tree/DocTreeNode", async (original) => {
  const [m, { countedMemo }] = await Promise.all([original<typeof import("./tree/DocTreeNode")>(), import("../test/renderCounts")]);
  return { ...m, DocTreeNode: countedMemo("tree row", m.DocTreeNode) };
});
vi.mock("./MiddleColumn", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./MiddleColumn")>(), import("../test/renderCounts")]);
  return { ...m, MiddleColumn: counted("middle column", m.MiddleColumn) };
});
vi.mock("./RightPanel", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./RightPanel")>(), import("../test/renderCounts")]);
  return { ...m, RightPanel: counted("right panel", m.RightPanel) };
});
vi.mock("./panels/OnThisPage", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./panels/OnThisPage")>(), import("../test/renderCounts")]);
  return { ...m, OnThisPage: counted("headings", m.OnThisPage) };
});
vi.mock("./git/GitStatusBar", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./git/GitStatusBar")>(), import("../test/renderCounts")]);
  return { ...m, GitStatusBar: counted("status bar", m.GitStatusBar) };
});
vi.mock("./git/PullDialog", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./git/PullDialog")>(), import("../test/renderCounts")]);
  return { ...m, PullDialog: counted("pull dialog", m.PullDialog) };
});
vi.mock("./git/ConflictListDialog", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("./git/ConflictListDialog")>(), import("../test/renderCounts")]);
  return { ...m, ConflictListDialog: counted("conflict list", m.ConflictListDialog) };
});
vi.mock("../ui/Toast", async (original) => {
  const [m, { counted }] = await Promise.all([original<typeof import("../ui/Toast")>(), import("../test/renderCounts")]);
  return { ...m, ToastStack: counted("toasts", m.ToastStack) };
});
vi.mock("./lazyViews", async () => {
  const { counted } = await import("../test/renderCounts");
  const box = (value: string, onChange: (next: string) => void) =>
    createElement("textarea", {
      "aria-label": "Page text",
      value,
      onChange: (event: ChangeEvent<HTMLTextAreaElement>) => onChange(event.target.value),
    });
  return {
    LazyMarkdownEditor: counted("editor", ({ text, onChange }: { text: string; onChange: (next: string) => void }) => box(text, onChange)),
    LazyRichEditor: counted("editor", ({ body, onChange }: { body: string; onChange: (next: string) => void }) => box(body, onChange)),
    LazyDocViewer: counted("reading view", () => createElement("article")),
    LazyPropertiesPanel: counted("properties", () => createElement("form")),
    LazySketchRail: counted("sketch rail", () => null),
  };
});

const PAGES = {
  "index.md": "---\ntitle: Home\nicon: book\n---\n# Home\n\n## Getting started\n\nFirst steps.\n",
  "01-guide.md": "# Guide\n",
  "02-faq.md": "# FAQ\n",
};

let disk: FakeProject;

afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
  localStorage.clear();
});

async function openInEditor(flavour: "markdown" | "rich"): Promise<{ box: HTMLTextAreaElement; titles: (string | null)[] }> {
  localStorage.setItem("docs-app:edit-flavor", flavour);
  disk = fakeProject(PAGES);
  const titles: (string | null)[] = [];
  render(
    <ProjectWorkspace
      project={{ root: ROOT, display_name: "handbook", has_docs: true }}
      onLeave={() => {}}
      onPageTitle={(title) => void titles.push(title)}
      menuActions={{ current: {} }}
      onFirstPaint={() => {}}
    />,
  );
  await screen.findByRole("treeitem", { name: /index/ });
  await waitFor(() => expect((screen.getByRole("button", { name: "Toggle edit mode" }) as HTMLButtonElement).disabled).toBe(false));
  fireEvent.click(screen.getByRole("button", { name: "Toggle edit mode" }));
  const box = (await screen.findByRole("textbox", { name: "Page text" })) as HTMLTextAreaElement;
  // Let the mount's git refreshes (the last one at 400 ms) land before counting.
  await waitFor(() => expect(disk.bridge.callsOf("git_sync_status")).toHaveLength(2));
  await act(() => new Promise((resolve) => setTimeout(resolve, 20)));
  return { box, titles };
}

function type(box: HTMLTextAreaElement, key: string) {
  act(() => {
    fireEvent.change(box, { target: { value: box.value + key } });
  });
}

describe.each(["markdown", "rich"] as const)("a key press in the %s editor", (flavour) => {
  it("renders the editor and the draft marks, and nothing else of the window", async () => {
    const { box, titles } = await openInEditor(flavour);

    resetRenders();
    type(box, "a");
    // The draft begins: the page's row in the tree, the status bar's "Draft" and the title mark
    // it. The window's toasts follow their own queue, which a key press leaves alone.
    expect(rendered()).toEqual({ editor: 1, tree: 1, "tree row": 1, "status bar": 1 });
    expect(titles.at(-1)).toBe("• index");
    expect(screen.getByText("Draft")).toBeTruthy();

    resetRenders();
    const titlesBefore = titles.length;
    for (const key of "bcd") type(box, key);
    expect(rendered()).toEqual({ editor: 3 });
    expect(titles).toHaveLength(titlesBefore);
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
  });
});
