import { describe, expect, it } from "vitest";
import { pages } from "../../test/docEntries";
import { treeKeyAction, type TreeKey } from "./treeKeys";
import { buildTree, visibleRows } from "./treeModel";

// index, a (open: x, y), b (closed: z), c
const docs = pages("index.md", "01-a.md", "01-a/01-x.md", "01-a/02-y.md", "02-b.md", "02-b/01-z.md", "03-c.md");
const rows = visibleRows(buildTree(docs), new Set(["02-b"]), new Map());
const entry = (id: string) => docs.find((e) => e.id === id)!;

describe("the keys of the tree", () => {
  it.each<[string, string, TreeKey, ReturnType<typeof treeKeyAction>]>([
    ["Down", "index", { key: "ArrowDown" }, { kind: "focus", id: "01-a" }],
    ["Down into an open row's children", "01-a", { key: "ArrowDown" }, { kind: "focus", id: "01-a/01-x" }],
    ["Down past a closed row's children", "02-b", { key: "ArrowDown" }, { kind: "focus", id: "03-c" }],
    ["Down on the last row", "03-c", { key: "ArrowDown" }, null],
    ["Up", "01-a/01-x", { key: "ArrowUp" }, { kind: "focus", id: "01-a" }],
    ["Up on the first row", "index", { key: "ArrowUp" }, null],
    ["Home", "02-b", { key: "Home" }, { kind: "focus", id: "index" }],
    ["End", "index", { key: "End" }, { kind: "focus", id: "03-c" }],
    ["Right on a closed row opens it", "02-b", { key: "ArrowRight" }, { kind: "toggle", id: "02-b" }],
    ["Right on an open row enters it", "01-a", { key: "ArrowRight" }, { kind: "focus", id: "01-a/01-x" }],
    ["Right on a row without children", "03-c", { key: "ArrowRight" }, null],
    ["Left on an open row closes it", "01-a", { key: "ArrowLeft" }, { kind: "toggle", id: "01-a" }],
    ["Left on a child goes to its parent", "01-a/02-y", { key: "ArrowLeft" }, { kind: "focus", id: "01-a" }],
    ["Left on a top-level row without children", "03-c", { key: "ArrowLeft" }, null],
    ["Enter opens a page", "02-b", { key: "Enter" }, { kind: "open", entry: entry("02-b") }],
    ["Delete asks to delete the row", "01-a/01-x", { key: "Delete" }, { kind: "delete", entry: entry("01-a/01-x") }],
    ["the menu key opens the row's menu", "03-c", { key: "ContextMenu" }, { kind: "menu", entry: entry("03-c") }],
    ["Shift+F10 opens the row's menu", "03-c", { key: "F10", shiftKey: true }, { kind: "menu", entry: entry("03-c") }],
    ["Ctrl with an arrow is not the tree's", "index", { key: "ArrowDown", ctrlKey: true }, null],
    ["a letter is not the tree's", "index", { key: "a" }, null],
  ])("%s", (_what, active, key, expected) => {
    expect(treeKeyAction(rows, active, key)).toEqual(expected);
  });

  it("opens or closes a folder on Enter, which has no page to open", () => {
    const withFolder = [{ ...docs[1], is_dir: true, rel_path: "01-a/" }, ...docs.slice(2, 4)];
    const folderRows = visibleRows(buildTree(withFolder), new Set(), new Map());
    expect(treeKeyAction(folderRows, "01-a", { key: "Enter" })).toEqual({ kind: "toggle", id: "01-a" });
  });
});
