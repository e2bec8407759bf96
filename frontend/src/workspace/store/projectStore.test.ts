import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { pages } from "../../test/docEntries";
import { fakeProject, ROOT, type FakeProject } from "../../test/fakeProject";
import { displayedText, pageTitle } from "./derived";
import { ProjectStore } from "./projectStore";

const project = { root: ROOT, display_name: "handbook", has_docs: true };

let disk: FakeProject;
let store: ProjectStore;
let stop: (() => void) | undefined;

async function settle(ms = 0): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms);
}

async function open(files: Record<string, string>): Promise<ProjectStore> {
  disk = fakeProject(files);
  store = new ProjectStore(project);
  stop = store.start();
  await settle();
  return store;
}

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  stop?.();
  stop = undefined;
  vi.useRealTimers();
  setBridgeForTests(undefined);
});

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

  it("shows nothing of the first page until its text has arrived", async () => {
    disk = fakeProject({ "index.md": "Home" });
    store = new ProjectStore(project);
    stop = store.start();
    expect(store.getSnapshot().loading).toBe(true);
    expect(displayedText(store.getSnapshot())).toBeNull();
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("Home");
  });

  it("refreshes git on its schedule and stops when unmounted", async () => {
    await open({ "index.md": "Home" });
    const syncCalls = () => disk.bridge.callsOf("git_sync_status").map((a) => a.fetch);
    expect(disk.bridge.callsOf("git_status")).toHaveLength(1);
    expect(syncCalls()).toEqual([]);
    await settle(50);
    expect(syncCalls()).toEqual([false]);
    await settle(350);
    expect(syncCalls()).toEqual([false, true]);
    await settle(900_000);
    expect(syncCalls()).toEqual([false, true, true]);
    stop!();
    stop = undefined;
    await settle(2 * 900_000);
    expect(syncCalls()).toHaveLength(3);
    expect(disk.bridge.callsOf("unwatch_project")).toEqual([{ projectRoot: ROOT }]);
    expect(disk.bridge.listenerCount("docs:changed")).toBe(0);
  });

  it("opens the conflict list for a merge left in progress", async () => {
    disk = fakeProject({ "index.md": "Home" });
    disk.bridge.handle("git_merge_state", { in_progress: true, conflicting_files: ["index.md"] });
    store = new ProjectStore(project);
    stop = store.start();
    await settle();
    expect(store.getSnapshot().merge).toMatchObject({ conflictingFiles: ["index.md"], conflictListOpen: true });
  });
});

describe("reading and editing", () => {
  it("applies the draft rule and titles the window", async () => {
    await open({ "index.md": "Home" });
    store.update({ docs: pages("index.md").map((e) => ({ ...e, title: "Intro" })) });
    store.changeText("Home!");
    expect(store.getSnapshot().drafts.get("index.md")).toEqual({ text: "Home!", base: "Home" });
    expect(pageTitle(store.getSnapshot())).toBe("• Intro");
    store.changeText("Home");
    expect(store.getSnapshot().drafts.size).toBe(0);
    expect(pageTitle(store.getSnapshot())).toBe("Intro");
  });

  it("takes no edit for a page whose text has not arrived yet", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.select("01-a.md");
    store.changeText("Home, edited in the old editor");
    expect(store.getSnapshot().drafts.size).toBe(0);
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("A");
  });

  it("shows a failed read as text that can never become a draft", async () => {
    await open({ "index.md": "Home" });
    disk.bridge.handle("read_doc", () => {
      throw "read 01-x.md: Permission denied (os error 13)";
    });
    store.select("01-x.md");
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("> Failed to read 01-x.md: read 01-x.md: Permission denied (os error 13)");
    store.changeText("anything");
    await store.save();
    expect(store.getSnapshot().drafts.size).toBe(0);
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
  });

  it("drops an answer for a page that is no longer selected", async () => {
    await open({ "index.md": "Home", "01-a.md": "A", "02-b.md": "B" });
    store.select("01-a.md");
    store.select("02-b.md");
    await settle();
    expect(store.getSnapshot().saved).toMatchObject({ path: "02-b.md", text: "B" });
  });

  it("keeps each page's draft while other pages are shown", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.changeText("Home edited");
    store.select("01-a.md");
    await settle();
    store.select("index.md");
    await settle();
    expect(displayedText(store.getSnapshot())).toBe("Home edited");
  });
});

describe("saving", () => {
  it("writes nothing and shows nothing without a draft", async () => {
    await open({ "index.md": "Home" });
    await store.save();
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
    expect(store.getSnapshot().toast).toBeNull();
  });

  it("writes the draft once, however often it is asked at the same time", async () => {
    await open({ "index.md": "Home" });
    store.changeText("Home v2");
    await Promise.all([store.save(), store.save(), store.save()]);
    expect(disk.writesOf("index.md")).toEqual(["Home v2"]);
    const state = store.getSnapshot();
    expect(state.drafts.size).toBe(0);
    expect(state.saved?.text).toBe("Home v2");
    expect(state.toast).toMatchObject({ kind: "success", message: "Saved index.md" });
    expect(disk.bridge.callsOf("git_status").length).toBeGreaterThan(1);
  });

  it("keeps the draft when the write fails", async () => {
    await open({ "index.md": "Home" });
    disk.failWrites.set("index.md", "write index.md: No space left on device (os error 28)");
    store.changeText("Home v2");
    await store.save();
    expect(store.getSnapshot().drafts.get("index.md")?.text).toBe("Home v2");
    expect(store.getSnapshot().toast).toMatchObject({
      kind: "error",
      message: "Save failed: write index.md: No space left on device (os error 28)",
    });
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
    });
    store.answerChangedOnDisk(overwrite);
    await saving;
    expect(disk.files.get("index.md")).toBe(onDisk);
    expect(store.getSnapshot().drafts.size).toBe(drafts);
    expect(store.getSnapshot().diskConflict).toBeNull();
  });
});

describe("the unsaved-changes guard", () => {
  async function twoDrafts(): Promise<() => void> {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.changeText("Home 2");
    store.select("01-a.md");
    await settle();
    store.changeText("A 2");
    const proceed = vi.fn();
    store.guard("leave the project", proceed);
    expect(store.getSnapshot().unsavedPrompt).toEqual({
      message: "2 docs have unsaved changes.",
      destination: "leave the project",
    });
    return proceed;
  }

  it("proceeds at once without drafts", async () => {
    await open({ "index.md": "Home" });
    const proceed = vi.fn();
    store.guard("quit", proceed);
    expect(proceed).toHaveBeenCalledOnce();
    expect(store.getSnapshot().unsavedPrompt).toBeNull();
  });

  it("counts one draft in the singular", async () => {
    await open({ "index.md": "Home" });
    store.changeText("x");
    store.guard("quit", () => {});
    expect(store.getSnapshot().unsavedPrompt?.message).toBe("1 doc has unsaved changes.");
  });

  it("Don't Save drops every draft and proceeds", async () => {
    const proceed = await twoDrafts();
    store.promptDontSave();
    expect(proceed).toHaveBeenCalledOnce();
    expect(store.getSnapshot().drafts.size).toBe(0);
    expect(disk.bridge.callsOf("write_doc")).toEqual([]);
  });

  it("Cancel changes nothing", async () => {
    const proceed = await twoDrafts();
    store.promptCancel();
    expect(proceed).not.toHaveBeenCalled();
    expect(store.getSnapshot().drafts.size).toBe(2);
    expect(store.getSnapshot().unsavedPrompt).toBeNull();
  });

  it("a closing window that stays (Cancel, or a failed save) says so, so a waiting restart stops", async () => {
    const reported = () => disk.bridge.windowCalls.filter((c) => c.method === "reportCloseCancelled").length;
    await twoDrafts();
    store.promptCancel();
    expect(reported()).toBe(0); // leaving the project is no window close
    store.guard("quit", () => {});
    store.promptCancel();
    expect(reported()).toBe(1);
    store.guard("quit", () => {});
    disk.bridge.handle("write_doc", () => {
      throw "disk full";
    });
    await store.promptSave();
    expect(reported()).toBe(2);
  });

  it("Save writes every draft in order, then proceeds", async () => {
    const proceed = await twoDrafts();
    await store.promptSave();
    expect(disk.bridge.callsOf("write_doc").map((a) => a.relPath)).toEqual(["index.md", "01-a.md"]);
    expect(proceed).toHaveBeenCalledOnce();
    expect(store.getSnapshot().drafts.size).toBe(0);
  });

  it("a failing write keeps every draft and does not proceed", async () => {
    const proceed = await twoDrafts();
    disk.failWrites.set("01-a.md", "write 01-a.md: Read-only file system (os error 30)");
    await store.promptSave();
    expect(proceed).not.toHaveBeenCalled();
    expect([...store.getSnapshot().drafts.keys()]).toEqual(["index.md", "01-a.md"]);
    expect(store.getSnapshot().toast?.message).toBe(
      "Save failed for 01-a.md: write 01-a.md: Read-only file system (os error 30)",
    );
  });

  it("guards the window's close request with the destination quit", async () => {
    let closeHandler: ((event: { preventDefault(): void }) => void) | undefined;
    disk = fakeProject({ "index.md": "Home" });
    disk.bridge.window.onCloseRequested = async (handler) => {
      closeHandler = handler as typeof closeHandler;
      return () => {};
    };
    store = new ProjectStore(project);
    stop = store.start();
    await settle();
    const preventDefault = vi.fn();
    closeHandler!({ preventDefault });
    expect(preventDefault).not.toHaveBeenCalled();
    store.changeText("edit");
    closeHandler!({ preventDefault });
    expect(preventDefault).toHaveBeenCalledOnce();
    expect(store.getSnapshot().unsavedPrompt?.destination).toBe("quit");
    store.promptDontSave();
    await settle();
    expect(disk.bridge.windowCalls.map((c) => c.method)).toContain("destroy");
  });
});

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
});

describe("the pull dialog", () => {
  it("opens once for each new count of commits to pull", async () => {
    await open({ "index.md": "Home" });
    const opened: boolean[] = [];
    for (const behind of [3, 3, 4]) {
      store.git.closePullDialog();
      disk.sync = { ...disk.sync, behind };
      await store.syncRefresh(false);
      opened.push(store.getSnapshot().merge.pullDialogOpen);
    }
    expect(opened).toEqual([true, false, true]);
  });

  it("keeps the last sync state when git fails", async () => {
    await open({ "index.md": "Home" });
    await store.syncRefresh(false);
    disk.bridge.handle("git_sync_status", () => {
      throw "git not found";
    });
    await expect(store.syncRefresh(true)).resolves.toBeNull();
    expect(store.getSnapshot().sync?.branch).toBe("main");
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
    expect(store.getSnapshot().toast).toMatchObject({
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
