import { describe, expect, it, vi } from "vitest";
import { pages } from "../../test/docEntries";
import { disk, open, settle, store, setUpStoreHarness, lastToast } from "../../test/storeHarness";
import { displayedText } from "./derived";

setUpStoreHarness();

describe("opening a project", () => {
  it.each([
    ["index.md even when other pages come first", { "01-a.md": "A", "index.md": "Home" }, "index.md"],
    ["the first page without an index.md", { "02-b.md": "B", "01-a.md": "A" }, "01-a.md"],
    ["nothing in an empty project", {}, null],
  ])("selects %s", async (_name, files, expected) => {
    await open(files);
    const state = store.getSnapshot();
    expect(state.loading).toBe(false);
    expect(state.selected).toBe(expected);
  });
});

describe("tree changes", () => {
  it("moves drafts with their files and selects the moved page", async () => {
    await open({ "01-a.md": "A", "02-b.md": "B", "03-c.md": "C" });
    store.changeText("A draft");
    store.select("03-c.md");
    await settle();
    store.changeText("C draft");
    disk.bridge.handle("move_doc", () => {
      disk.files = new Map([
        ["01-c.md", "C"],
        ["02-a.md", "A"],
        ["03-b.md", "B"],
      ]);
      return "01-c.md";
    });
    disk.bridge.handle("list_docs", () => pages("01-c.md", "02-a.md", "03-b.md"));
    await store.movePage("03-c.md", "", 0);
    await settle();
    const state = store.getSnapshot();
    expect([...state.drafts.keys()].sort()).toEqual(["01-c.md", "02-a.md"]);
    expect(state.selected).toBe("01-c.md");
    expect(displayedText(state)).toBe("C draft");
  });

  it("shows a failed move with its text", async () => {
    await open({ "01-a.md": "A" });
    disk.bridge.handle("move_doc", () => {
      throw "cannot move a page inside one of its descendants";
    });
    const log = vi.spyOn(console, "error").mockImplementation(() => {});
    await store.movePage("01-a.md", "01-a", 0);
    expect(lastToast()).toMatchObject({
      kind: "error",
      message: "Move failed: cannot move a page inside one of its descendants",
    });
    expect(log).toHaveBeenCalledWith("[move_doc]", "cannot move a page inside one of its descendants");
  });

  it("drops the drafts of a deleted page and its sub-pages", async () => {
    await open({ "01-g.md": "G", "01-g/01-s.md": "S", "02-h.md": "H" });
    store.changeText("G draft");
    for (const path of ["01-g/01-s.md", "02-h.md"]) {
      store.select(path);
      await settle();
      store.changeText(`${path} draft`);
    }
    await store.deletePage("01-g.md");
    expect([...store.getSnapshot().drafts.keys()]).toEqual(["02-h.md"]);
  });
});
