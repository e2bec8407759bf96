import { describe, expect, it } from "vitest";
import { disk, open, settle, store, setUpStoreHarness, lastToast } from "../../test/storeHarness";

setUpStoreHarness();

describe("saving", () => {
  it("writes nothing and shows nothing without a draft", async () => {
    await open({ "index.md": "Home" });
    await store.save();
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
    expect(lastToast()).toBeNull();
  });

  it("writes the draft once, however often it is asked at the same time", async () => {
    await open({ "index.md": "Home" });
    store.changeText("Home v2");
    await Promise.all([store.save(), store.save(), store.save()]);
    expect(disk.writesOf("index.md")).toEqual(["Home v2"]);
    const state = store.getSnapshot();
    expect(state.drafts.size).toBe(0);
    expect(state.saved?.text).toBe("Home v2");
    expect(lastToast()).toMatchObject({ kind: "success", message: "Saved index.md" });
    expect(disk.bridge.callsOf("git_status").length).toBeGreaterThan(1);
  });

  it("keeps the draft when the write fails", async () => {
    await open({ "index.md": "Home" });
    disk.failWrites.set("index.md", "write index.md: No space left on device (os error 28)");
    store.changeText("Home v2");
    await store.save();
    expect(store.getSnapshot().drafts.get("index.md")?.text).toBe("Home v2");
    expect(lastToast()).toMatchObject({
      kind: "error",
      message: "Save failed: write index.md: No space left on device (os error 28)",
    });
  });

  it("compares and writes in one call, naming the text the draft started from", async () => {
    await open({ "index.md": "Home\r\n" });
    store.changeText("Home v2\r\n");
    const reads = disk.bridge.callsOf("read_doc").length;
    await store.save();
    expect(disk.bridge.callsOf("write_doc")).toEqual([
      { projectRoot: "/work/proj", relPath: "index.md", content: "Home v2\r\n", expectedBase: "Home\r\n" },
    ]);
    expect(disk.bridge.callsOf("read_doc").length).toBe(reads);
  });

  it.each([
    ["changed", (path: string) => disk.files.set(path, "Changed elsewhere")],
    ["removed", (path: string) => disk.files.delete(path)],
  ])("asks before writing over a file %s on disk, for one page and for all", async (_name, change) => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.changeText("Home mine");
    change("index.md");
    const one = store.save();
    await settle();
    expect(store.getSnapshot().diskConflict?.path).toBe("index.md");
    store.answerChangedOnDisk(false);
    await one;
    expect(store.getSnapshot().drafts.get("index.md")?.text).toBe("Home mine");
    const all = store.saveAllDrafts();
    await settle();
    expect(store.getSnapshot().diskConflict?.path).toBe("index.md");
    store.answerChangedOnDisk(true);
    expect(await all).toBe(true);
    expect(disk.files.get("index.md")).toBe("Home mine");
    // Overwriting writes what the user kept, without a base to compare.
    expect(disk.bridge.callsOf("write_doc").at(-1)).toEqual({ projectRoot: "/work/proj", relPath: "index.md", content: "Home mine" });
  });

  it.each([
    ["Cancel keeps the draft and the other program's text", false, "Changed elsewhere", 1],
    ["Overwrite writes the draft", true, "My edit", 0],
  ])("asks before writing over a file changed on disk: %s", async (_name, overwrite, onDisk, drafts) => {
    await open({ "index.md": "Home" });
    store.changeText("My edit");
    disk.files.set("index.md", "Changed elsewhere");
    const saving = store.save();
    await settle();
    expect(store.getSnapshot().diskConflict).toEqual({
      path: "index.md",
      message: "index.md changed on disk since you started editing.",
      deleted: false,
    });
    store.answerChangedOnDisk(overwrite);
    await saving;
    expect(disk.files.get("index.md")).toBe(onDisk);
    expect(store.getSnapshot().drafts.size).toBe(drafts);
    expect(store.getSnapshot().diskConflict).toBeNull();
  });

  // Another program removed the page while it had a draft; the tree no longer lists it.
  it.each([
    ["Cancel keeps the draft and writes nothing", false, undefined, 1],
    ["Write back makes the page again from the draft", true, "My edit", 0],
  ])("says a file deleted on disk was deleted: %s", async (_name, writeBack, onDisk, drafts) => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.select("01-a.md");
    await settle();
    store.changeText("My edit");
    disk.files.delete("01-a.md");
    const saving = store.save();
    await settle();
    expect(store.getSnapshot().diskConflict).toEqual({
      path: "01-a.md",
      message: "01-a.md was deleted on disk since you started editing.",
      deleted: true,
    });
    store.answerChangedOnDisk(writeBack);
    await saving;
    expect(disk.files.get("01-a.md")).toBe(onDisk);
    expect(store.getSnapshot().drafts.size).toBe(drafts);
    if (!writeBack) expect(store.getSnapshot().drafts.get("01-a.md")?.text).toBe("My edit");
  });
});
