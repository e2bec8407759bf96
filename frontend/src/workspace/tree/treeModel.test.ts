import { describe, expect, it } from "vitest";
import type { DocEntry } from "../../native/types";
import { pages } from "../../test/docEntries";
import { menuPosition } from "./TreeContextMenu";
import { previewSlug } from "./slugPreview";
import { buildTree, dropTargetAt, dropZoneAt, planDrop, statusOfNode, visibleRows, type TreeNode } from "./treeModel";

function folder(rel_path: string, parent_id: string | null = null): DocEntry {
  const id = rel_path.replace(/\/$/, "");
  return { id, rel_path, title: id, icon: null, depth: id.split("/").length - 1, parent_id, is_dir: true };
}

const outline = (nodes: TreeNode[]): unknown[] =>
  nodes.map((n) => (n.children.length ? [n.entry.id, outline(n.children)] : n.entry.id));

describe("buildTree", () => {
  it("nests entries under their parents in list order", () => {
    const docs = pages("index.md", "01-guide.md", "01-guide/01-setup.md", "01-guide/02-usage.md", "02-api.md");
    expect(outline(buildTree(docs))).toEqual(["index", ["01-guide", ["01-guide/01-setup", "01-guide/02-usage"]], "02-api"]);
  });

  it("puts an entry whose parent is not listed at the top level", () => {
    const docs = pages("01-a.md", "09-gone/01-orphan.md");
    expect(outline(buildTree(docs))).toEqual(["01-a", "09-gone/01-orphan"]);
  });

  it("takes folders without a page as parents too", () => {
    const docs = [folder("notes/"), ...pages("notes/01-a.md")];
    expect(outline(buildTree(docs))).toEqual([["notes", ["notes/01-a"]]]);
  });
});

describe("status dots", () => {
  it("gives a page its own code and a folder the first code below it, depth first", () => {
    const docs = [folder("notes/"), ...pages("notes/01-a.md", "notes/01-a/01-deep.md", "notes/02-b.md")];
    const [notes] = buildTree(docs);
    const status = new Map([
      ["notes/02-b.md", "??"],
      ["notes/01-a/01-deep.md", " M"],
    ]);
    expect(statusOfNode(notes, status)).toBe(" M");
    expect(statusOfNode(notes.children[0], status)).toBeUndefined();
  });
});

describe("drop positions", () => {
  const docs = pages("index.md", "01-a.md", "02-b.md", "03-c.md", "03-c/01-x.md");
  const byPath = (p: string) => docs.find((e) => e.rel_path === p)!;

  it.each([
    ["the second below the third", "02-b.md", "03-c.md", "below", { destParentRel: "", destPosition: 3 }],
    ["the third above the first page after index.md", "03-c.md", "01-a.md", "above", { destParentRel: "", destPosition: 1 }],
    ["a page above index.md", "03-c.md", "index.md", "above", { destParentRel: "", destPosition: 0 }],
    ["the first below the second", "01-a.md", "02-b.md", "below", { destParentRel: "", destPosition: 2 }],
    ["into a page without sub-pages", "01-a.md", "02-b.md", "into", { destParentRel: "02-b", destPosition: 0 }],
    ["into a page with sub-pages, last", "01-a.md", "03-c.md", "into", { destParentRel: "03-c", destPosition: 1 }],
    ["a sub-page above a top-level page", "03-c/01-x.md", "01-a.md", "above", { destParentRel: "", destPosition: 1 }],
    ["a page below a sub-page", "01-a.md", "03-c/01-x.md", "below", { destParentRel: "03-c", destPosition: 1 }],
  ] as const)("%s", (_name, dragged, target, zone, expected) => {
    expect(planDrop(docs, byPath(dragged), byPath(target), zone)).toEqual(expected);
  });

  it("refuses a drop onto the page itself or its descendants", () => {
    expect(planDrop(docs, byPath("03-c.md"), byPath("03-c.md"), "into")).toBeNull();
    expect(planDrop(docs, byPath("03-c.md"), byPath("03-c/01-x.md"), "above")).toBeNull();
  });

  it("gives the positions of three sibling pages", () => {
    const three = pages("01-a.md", "02-b.md", "03-c.md");
    const at = (p: string) => three.find((e) => e.rel_path === p)!;
    expect(planDrop(three, at("02-b.md"), at("03-c.md"), "below")?.destPosition).toBe(2);
    expect(planDrop(three, at("02-b.md"), at("01-a.md"), "above")?.destPosition).toBe(0);
    expect(planDrop(three, at("01-a.md"), at("02-b.md"), "below")?.destPosition).toBe(1);
  });

  it.each([
    [0, "above"],
    [6, "above"],
    [7, "into"],
    [21, "into"],
    [22, "below"],
  ] as const)("at %i px of a 28 px page row gives %s", (y, zone) => {
    expect(dropZoneAt(y, 28, { is_dir: false })).toBe(zone);
  });

  it("always drops into a folder", () => {
    expect(dropZoneAt(1, 28, { is_dir: true })).toBe("into");
  });
});

describe("the row and zone under the pointer while dragging", () => {
  const docs = pages("index.md", "01-a.md", "01-a/01-x.md", "02-b.md");
  const rows = visibleRows(buildTree(docs), new Set(), new Map());
  const dragged = (p: string) => docs.find((e) => e.rel_path === p)!.id;

  it.each([
    ["the top quarter of the first row", 3, "02-b.md", ["index", "above"]],
    ["the middle of the second row", 42, "02-b.md", ["01-a", "into"]],
    ["the bottom quarter of the third row", 83, "02-b.md", ["01-a/01-x", "below"]],
    ["the first pixel of the fourth row", 84, "01-a.md", ["02-b", "above"]],
    ["below the last row", 112, "02-b.md", null],
    ["above the first row", -1, "02-b.md", null],
    ["the dragged page itself", 98, "02-b.md", null],
    ["a page below the dragged one", 70, "01-a.md", null],
  ] as const)("%s", (_where, y, page, expected) => {
    const target = dropTargetAt(rows, 28, y, docs, dragged(page));
    expect(target && [target.entry.id, target.zone]).toEqual(expected);
  });
});

describe("small rules of the tree's dialogs", () => {
  it.each([
    ["Getting started", "getting-started"],
    ["  Ünïcode & more!  ", "n-code-more"],
    ["!!!", "your-name"],
    ["", "your-name"],
  ])("previews %j as %s", (title, slug) => expect(previewSlug(title)).toBe(slug));

  it("keeps the context menu inside the window", () => {
    expect(menuPosition(100, 100, 180, 60, 800, 600)).toEqual({ left: 100, top: 100 });
    expect(menuPosition(700, 580, 180, 60, 800, 600)).toEqual({ left: 616, top: 536 });
    expect(menuPosition(50, 50, 900, 700, 800, 600)).toEqual({ left: 4, top: 4 });
  });
});
