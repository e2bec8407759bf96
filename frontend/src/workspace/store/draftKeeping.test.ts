import { describe, expect, it } from "vitest";
import { ROOT } from "../../test/fakeProject";
import { create, disk, lastToast, open, settle, start, store, setUpStoreHarness, unmount } from "../../test/storeHarness";
import { restoredMessage } from "./draftKeeping";

setUpStoreHarness();

describe("the drafts through an end by a signal", () => {
  const reported = () => disk.bridge.windowCalls.filter((c) => c.method === "setUnsavedDrafts").map((c) => c.arg);

  it("tells the window how many drafts it holds, each change once, and none when the workspace goes", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    expect(reported()).toEqual([]);
    store.changeText("Home 2");
    store.changeText("Home 3");
    store.select("01-a.md");
    await settle();
    store.changeText("A 2");
    store.changeText("A");
    expect(reported()).toEqual([1, 2, 1]);
    unmount();
    expect(reported()).toEqual([1, 2, 1, 0]);
  });

  it("hands every draft over when asked, the keys not reported yet included", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.changeText("Home 2");
    store.select("01-a.md");
    await settle();
    store.setPendingEdits(() => store.changeText("A typed"));
    disk.bridge.fire("drafts:keep", null);
    await settle();
    expect(disk.bridge.keptDrafts.get(ROOT)).toEqual([
      { path: "index.md", text: "Home 2", base: "Home" },
      { path: "01-a.md", text: "A typed", base: "A" },
    ]);
    // Nothing is written to a page.
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
  });

  it("takes back what an earlier end kept, as drafts, and says so", async () => {
    create({ "index.md": "Home", "01-a.md": "A" });
    disk.bridge.keptDrafts.set(ROOT, [
      { path: "index.md", text: "Home kept", base: "Home" },
      { path: "01-a.md", text: "A", base: "A" },
    ]);
    disk.bridge.keptDrafts.set("/elsewhere", [{ path: "x.md", text: "x", base: "" }]);
    start();
    await settle();
    // A text that is its base again is no draft.
    expect([...store.getSnapshot().drafts]).toEqual([["index.md", { text: "Home kept", base: "Home" }]]);
    expect(lastToast()?.message).toBe(restoredMessage(1));
    expect(disk.bridge.keptDrafts.has(ROOT)).toBe(false);
    expect(disk.bridge.keptDrafts.has("/elsewhere")).toBe(true);
    expect(reported()).toEqual([1]);
  });

  it("says nothing when nothing was kept", async () => {
    await open({ "index.md": "Home" });
    expect(store.getSnapshot().drafts.size).toBe(0);
    expect(lastToast()).toBeNull();
  });

  it("words the notice for one and for more", () => {
    expect(restoredMessage(1)).toBe("Unsaved changes to 1 doc were kept when the program ended; they are a draft again.");
    expect(restoredMessage(3)).toBe("Unsaved changes to 3 docs were kept when the program ended; they are drafts again.");
  });
});
