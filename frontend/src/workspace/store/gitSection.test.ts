import { describe, expect, it } from "vitest";
import { create, disk, open, settle, start, store, unmount, useStoreHarness } from "../../test/storeHarness";
import { ROOT } from "../../test/fakeProject";

useStoreHarness();

describe("the refresh schedule", () => {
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
    unmount();
    await settle(2 * 900_000);
    expect(syncCalls()).toHaveLength(3);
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
