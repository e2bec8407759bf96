import { describe, expect, it, vi } from "vitest";
import { create, disk, open, settle, start, store, unmount, setUpStoreHarness } from "../../test/storeHarness";
import { ROOT } from "../../test/fakeProject";
import { heldStashShown, SYNC_INTERVAL_MS } from "./gitSection";

setUpStoreHarness();

describe("the refresh schedule", () => {
  it("reads the status, then the sync state without fetching, then fetches once per interval until unmounted", async () => {
    await open({ "index.md": "Home" });
    const reads = () =>
      disk.bridge.calls
        .filter((c) => c.command === "git_status" || c.command === "git_sync_status")
        .map((c) => (c.command === "git_status" ? "status" : c.args.fetch ? "fetch" : "sync"));
    await settle(SYNC_INTERVAL_MS);
    expect(reads()).toEqual(["status", "sync", "fetch"]);
    await settle(2 * SYNC_INTERVAL_MS);
    expect(reads()).toEqual(["status", "sync", "fetch", "fetch", "fetch"]);
    unmount();
    await settle(2 * SYNC_INTERVAL_MS);
    expect(reads()).toHaveLength(5);
    expect(disk.bridge.callsOf("unwatch_project")).toEqual([{ projectRoot: ROOT }]);
    expect(disk.bridge.listenerCount("docs:changed")).toBe(0);
  });

  it("opens the conflict list for a merge left in progress", async () => {
    create({ "index.md": "Home" });
    disk.bridge.handle("git_merge_state", { in_progress: true, conflicting_files: ["index.md"] });
    start();
    await settle();
    expect(store.getSnapshot().merge).toMatchObject({ conflictingFiles: ["index.md"], conflictListOpen: true });
  });
});

describe("refreshing", () => {
  it("tells no view when the page list, the status and the sync state come back as they were", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    disk.status = [{ rel_path: "01-a.md", code: " M" }];
    await store.refreshAll();
    const before = store.getSnapshot();
    const heard = vi.fn();
    store.subscribe(heard);
    await store.refreshAll();
    expect(heard).not.toHaveBeenCalled();
    expect(store.getSnapshot()).toBe(before);

    disk.status = [{ rel_path: "01-a.md", code: "M " }];
    await store.refreshAll();
    expect(heard).toHaveBeenCalled();
    expect(store.getSnapshot().statusMap.get("01-a.md")).toBe("M ");
    expect(store.getSnapshot().docs).toBe(before.docs);
  });
});

describe("the status", () => {
  it("a failed read says the status is unknown and keeps what was known, not no changes", async () => {
    await open({ "index.md": "Home", "a.md": "A" });
    disk.bridge.handle("git_status", [{ rel_path: "a.md", code: " M" }]);
    await store.statusRefresh();
    disk.bridge.handle("git_status", () => {
      throw "git status failed: fatal: not a git repository";
    });
    await store.statusRefresh();
    const failed = store.getSnapshot();
    expect(failed.statusError).toBe("git status failed: fatal: not a git repository");
    expect(failed.changedFiles).toEqual([{ rel_path: "a.md", code: " M" }]);
    expect(failed.statusMap.get("a.md")).toBe(" M");

    disk.bridge.handle("git_status", []);
    await store.statusRefresh();
    expect(store.getSnapshot()).toMatchObject({ statusError: null, changedFiles: [] });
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

  // A teammate pushes one commit, the user pulls (or picks "Later"), the teammate pushes one
  // more: the same count again, and a new commit to pull.
  it("offers a count again once the branch was not behind in between", async () => {
    await open({ "index.md": "Home" });
    const offered: boolean[] = [];
    for (const behind of [1, 0, 1]) {
      store.git.closePullDialog();
      disk.sync = { ...disk.sync, behind };
      await store.syncRefresh(true);
      offered.push(store.getSnapshot().merge.pullDialogOpen);
    }
    expect(offered).toEqual([true, false, true]);
  });

  it.each<[string, () => Promise<unknown>, boolean]>([
    ["the user's sync offers it again", () => store.syncNow(), true],
    ["an automatic check stays quiet", () => store.syncRefresh(true), false],
  ])("for a count offered already, %s", async (_, sync, offered) => {
    await open({ "index.md": "Home" });
    disk.sync = { ...disk.sync, behind: 1 };
    await store.syncRefresh(false);
    store.git.closePullDialog();
    await sync();
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(offered);
    expect(disk.bridge.callsOf("git_sync_status").at(-1)?.fetch).toBe(true);
  });

  it.each<[string, () => void, () => void]>([
    ["the publish dialog", () => store.setPublishDialogOpen(true), () => store.setPublishDialogOpen(false)],
    ["the conflict list", () => store.git.openConflictList(), () => store.git.closeConflictList()],
    [
      "the unsaved-changes prompt",
      () => {
        store.changeText("Home, edited");
        store.guard("leave the project", () => {});
      },
      () => store.promptCancel(),
    ],
  ])("waits while %s is open, then opens", async (_, openOther, closeOther) => {
    await open({ "index.md": "Home" });
    openOther();
    disk.sync = { ...disk.sync, behind: 2 };
    await store.syncRefresh(true);
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(false);
    closeOther();
    await settle();
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(true);
  });

  // A rejected publish pulled with conflicts: the cloud's commits are not in the branch until
  // the merge is committed, so every check finds the branch behind.
  it("opens no offer while a merge is in progress, the conflict list closed or not, and resumes once it is done", async () => {
    await open({ "index.md": "Home", "01-a.md": "A" });
    store.git.publishConflict(["index.md", "01-a.md"]);
    disk.sync = { ...disk.sync, behind: 1 };
    await store.syncRefresh(true);
    store.git.closeConflictList();
    await settle();
    await store.syncNow();
    await settle();
    expect(store.getSnapshot().merge).toMatchObject({ pullDialogOpen: false, conflictingFiles: ["index.md", "01-a.md"] });
    expect(store.getSnapshot().pullOffer).toBe(true);

    // Given up: the cloud's version taken, something newer arrived meanwhile.
    disk.sync = { ...disk.sync, behind: 2 };
    store.git.discarded("Reset to origin/main");
    await settle();
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(true);
  });

  // The dialog it waited for pulled the commits in itself (a publish that pulled first).
  it("drops a waiting offer when the dialog it waited for left nothing to pull", async () => {
    await open({ "index.md": "Home" });
    store.setPublishDialogOpen(true);
    disk.sync = { ...disk.sync, behind: 2 };
    await store.syncRefresh(true);
    disk.sync = { ...disk.sync, behind: 0 };
    store.setPublishDialogOpen(false);
    await settle();
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(false);
    expect(store.getSnapshot().pullOffer).toBe(false);
  });

  it("drops a waiting offer when the branch is no longer behind", async () => {
    await open({ "index.md": "Home" });
    store.setPublishDialogOpen(true);
    disk.sync = { ...disk.sync, behind: 2 };
    await store.syncRefresh(true);
    disk.sync = { ...disk.sync, behind: 0 };
    await store.syncRefresh(false);
    store.setPublishDialogOpen(false);
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(false);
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

describe("files an earlier sync left set aside", () => {
  const held = { ref: "stash@{0}", sha: "5e7a51de", files: ["src/app.c"] };

  it("are offered back at open, before any pull", async () => {
    create({ "index.md": "Home" });
    disk.bridge.handle("git_held_stash", held);
    disk.sync = { ...disk.sync, behind: 1 };
    start();
    await settle(400);
    expect(heldStashShown(store.getSnapshot())).toBe(true);
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(false);
    store.git.keepHeld();
    expect(store.getSnapshot().heldStash).toBeNull();
    await settle();
    expect(store.getSnapshot().merge.pullDialogOpen).toBe(true);
  });

  it("wait while a merge is in progress", async () => {
    create({ "index.md": "Home" });
    disk.bridge.handle("git_held_stash", held);
    disk.bridge.handle("git_merge_state", { in_progress: true, conflicting_files: ["index.md"] });
    start();
    await settle();
    expect(store.getSnapshot().heldStash).toEqual(held);
    expect(heldStashShown(store.getSnapshot())).toBe(false);
  });
});
