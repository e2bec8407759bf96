import { describe, expect, it } from "vitest";
import { disk, open, settle, store, setUpStoreHarness } from "../../test/storeHarness";
import { ROOT } from "../../test/fakeProject";
import { displayedText } from "./derived";

setUpStoreHarness();

describe("changes on disk", () => {
  it("gathers a burst into a few reloads and never drops the last one", async () => {
    await open({ "index.md": "Home" });
    const before = disk.bridge.callsOf("list_docs").length;
    for (let i = 0; i < 300; i++) {
      if (i === 299) disk.files.set("99-last.md", "Last");
      disk.bridge.fire("docs:changed", { projectRoot: ROOT });
      if (i % 50 === 0) await settle(5);
    }
    await settle(1_000);
    const reloads = disk.bridge.callsOf("list_docs").length - before;
    expect(reloads).toBeGreaterThanOrEqual(1);
    expect(reloads).toBeLessThanOrEqual(4);
    expect(store.getSnapshot().docs.map((e) => e.rel_path)).toContain("99-last.md");
  });

  it("re-reads the open page without a draft, and leaves a draft alone", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    disk.files.set("index.md", "Home from elsewhere");
    disk.bridge.fire("docs:changed", { projectRoot: ROOT });
    await settle(100);
    expect(displayedText(store.getSnapshot())).toBe("Home from elsewhere");

    store.changeText("My draft");
    disk.files.set("index.md", "Home changed again");
    disk.bridge.fire("docs:changed", { projectRoot: ROOT });
    await settle(100);
    expect(displayedText(store.getSnapshot())).toBe("My draft");
    expect(store.getSnapshot().saved?.text).toBe("Home from elsewhere");
  });

  // The watcher's report of a save can come before the save's answer, while the draft is still
  // there; another program may have written the file after the save by then.
  it("reads a page that changed on disk during its save once the save is done", async () => {
    await open({ "index.md": "Home" });
    let answer = () => {};
    disk.bridge.handle("write_doc", ({ content }) => {
      disk.files.set("index.md", String(content));
      return new Promise<null>((resolve) => (answer = () => resolve(null)));
    });
    store.changeText("Mine");
    const saving = store.save();
    await settle(10);
    disk.files.set("index.md", "Theirs, written after the save");
    disk.bridge.fire("docs:changed", { projectRoot: ROOT });
    await settle(100);
    expect(displayedText(store.getSnapshot())).toBe("Mine");
    answer();
    await saving;
    await settle(100);
    expect(store.getSnapshot().drafts.size).toBe(0);
    expect(displayedText(store.getSnapshot())).toBe("Theirs, written after the save");
  });

  it.each([
    ["another project's change is none of this window's business", "/work/other", false],
    ["the same folder written another way is another project's key", `${ROOT}/`, false],
    ["this project's change reloads", ROOT, true],
  ])("%s", async (_name, projectRoot, reloads) => {
    await open({ "index.md": "Home" });
    const before = (command: string) => disk.bridge.callsOf(command).length;
    // (git's own refresh schedule runs meanwhile; the page list and the page tell.)
    const counts = ["list_docs", "read_doc"].map(before);
    disk.files.set("index.md", "Home from elsewhere");
    disk.bridge.fire("docs:changed", { projectRoot });
    await settle(200);
    const after = ["list_docs", "read_doc"].map(before);
    expect(after.map((n, i) => n > counts[i])).toEqual([reloads, reloads]);
    expect(displayedText(store.getSnapshot())).toBe(reloads ? "Home from elsewhere" : "Home");
  });
});
