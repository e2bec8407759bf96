import { describe, expect, it, vi } from "vitest";
import { create, disk, open, settle, start, store, setUpStoreHarness, lastToast } from "../../test/storeHarness";

setUpStoreHarness();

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
    expect(lastToast()?.message).toBe(
      "Save failed for 01-a.md: write 01-a.md: Read-only file system (os error 30)",
    );
  });

  it.each([
    { reason: "close", destination: "quit", proceeds: "destroy" },
    { reason: "reload", destination: "reload the window", proceeds: "reload" },
  ] as const)("guards the window's $reason request: $destination, then $proceeds", async ({ reason, destination, proceeds }) => {
    let closeHandler: ((event: { reason: "close" | "reload"; preventDefault(): void }) => void) | undefined;
    create({ "index.md": "Home" });
    disk.bridge.window.onCloseRequested = async (handler) => {
      closeHandler = handler as typeof closeHandler;
      return () => {};
    };
    start();
    await settle();
    const preventDefault = vi.fn();
    closeHandler!({ reason, preventDefault });
    expect(preventDefault).not.toHaveBeenCalled();
    store.changeText("edit");
    closeHandler!({ reason, preventDefault });
    expect(preventDefault).toHaveBeenCalledOnce();
    expect(store.getSnapshot().unsavedPrompt?.destination).toBe(destination);
    store.promptCancel();
    await settle();
    expect(store.getSnapshot().drafts.size).toBe(1);
    expect(disk.bridge.windowCalls.map((c) => c.method)).not.toContain(proceeds);
    closeHandler!({ reason, preventDefault });
    store.promptDontSave();
    await settle();
    expect(disk.bridge.windowCalls.map((c) => c.method)).toContain(proceeds);
  });

  it("a reload put off and then given up is no window close: a waiting restart goes on waiting", async () => {
    await twoDrafts();
    store.promptCancel();
    store.guard("reload the window", () => {});
    store.promptCancel();
    expect(disk.bridge.windowCalls.filter((c) => c.method === "reportCloseCancelled")).toEqual([]);
  });
});
