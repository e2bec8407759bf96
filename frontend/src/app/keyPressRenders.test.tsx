// @vitest-environment jsdom
// A key press in an editor renders the editor, and the marks that show a page has a draft when
// the draft begins; the rest of the window (header, sidebar, tree, panels, bars, dialogs) stays
// as it was. The editors are stand-ins here: what is under test is how the window follows the
// store, not the editors' own work.
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { createElement, type ChangeEvent } from "react";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../native/bridge";
import { fakeProject, ROOT, type FakeProject } from "../test/fakeProject";
import { rendered, resetRenders } from "../test/renderCounts";
import { AppShell } from "./AppShell";
import { preloadWorkspace } from "./lazyWorkspace";

// Each mocked module is the real one with one export counted.
const { countExport } = vi.hoisted(() => ({
  countExport:
    (exportName: string, name: string, memoised = false) =>
    async (original: () => Promise<Record<string, unknown>>) => {
      const [module, counts] = await Promise.all([original(), import("../test/renderCounts")]);
      const count = memoised ? counts.countedMemo : counts.counted;
      return { ...module, [exportName]: count(name, module[exportName] as never) };
    },
}));

vi.mock("../workspace/WorkspaceHeader", countExport("WorkspaceHeader", "header"));
vi.mock("../workspace/Sidebar", countExport("Sidebar", "sidebar"));
vi.mock("../workspace/tree/DocTree", countExport("DocTree", "tree"));
vi.mock("../workspace/tree/DocTreeNode", countExport("DocTreeNode", "tree row", true));
vi.mock("../workspace/MiddleColumn", countExport("MiddleColumn", "middle column"));
vi.mock("../workspace/RightPanel", countExport("RightPanel", "right panel"));
vi.mock("../workspace/panels/OnThisPage", countExport("OnThisPage", "headings"));
vi.mock("../workspace/git/GitStatusBar", countExport("GitStatusBar", "status bar"));
vi.mock("../workspace/git/PullDialog", countExport("PullDialog", "pull dialog"));
vi.mock("../workspace/git/ConflictListDialog", countExport("ConflictListDialog", "conflict list"));
vi.mock("../ui/Toast", countExport("ToastStack", "toasts"));
vi.mock("../workspace/lazyViews", async () => {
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

// The workspace's chunk loads on demand; its first import is paid once, outside the tests' bounds.
beforeAll(() => preloadWorkspace().then(() => {}), 60_000);

afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
  localStorage.clear();
});

const titles = () => disk.bridge.windowCalls.filter((call) => call.method === "setTitle").map((call) => call.arg);

async function openInEditor(flavour: "markdown" | "rich"): Promise<HTMLTextAreaElement> {
  localStorage.setItem("docs-app:edit-flavor", flavour);
  disk = fakeProject(PAGES);
  disk.bridge.handle("validate_project", { root: ROOT, display_name: "handbook", has_docs: true });
  disk.bridge.handle("cli_version", "0.9.5");
  disk.bridge.handle("show_current_window", null);
  // The whole window, shell included: the shell renders again for every new title.
  render(<AppShell projectPath={ROOT} />);
  // Bounds for a busy machine; the window is usually there within a few hundred milliseconds.
  const bound = { timeout: 10_000 };
  await screen.findByRole("treeitem", { name: /index/ }, bound);
  await waitFor(() => expect((screen.getByRole("button", { name: "Toggle edit mode" }) as HTMLButtonElement).disabled).toBe(false), bound);
  fireEvent.click(screen.getByRole("button", { name: "Toggle edit mode" }));
  const box = (await screen.findByRole("textbox", { name: "Page text" }, bound)) as HTMLTextAreaElement;
  // Let the mount's git refreshes (the last one at 400 ms) and every answer they bring land:
  // the window is quiet once 50 ms pass without a render.
  await waitFor(() => expect(disk.bridge.callsOf("git_sync_status")).toHaveLength(2), bound);
  await waitFor(async () => {
    resetRenders();
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(rendered()).toEqual({});
  }, bound);
  return box;
}

function type(box: HTMLTextAreaElement, key: string) {
  act(() => {
    fireEvent.change(box, { target: { value: box.value + key } });
  });
}

describe.each(["markdown", "rich"] as const)("a key press in the %s editor", (flavour) => {
  it("renders the editor and the draft marks, and nothing else of the window", { timeout: 60_000 }, async () => {
    const box = await openInEditor(flavour);

    resetRenders();
    type(box, "a");
    // The draft begins: the page's row in the tree, the status bar's "Draft" and the title mark
    // it. The window's toasts follow their own queue, which a key press leaves alone.
    expect(rendered()).toEqual({ editor: 1, tree: 1, "tree row": 1, "status bar": 1 });
    expect(titles().at(-1)).toBe("• index — handbook");
    expect(screen.getByText("Draft")).toBeTruthy();

    resetRenders();
    const titlesBefore = titles().length;
    for (const key of "bcd") type(box, key);
    expect(rendered()).toEqual({ editor: 3 });
    expect(titles()).toHaveLength(titlesBefore);
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
  });
});
