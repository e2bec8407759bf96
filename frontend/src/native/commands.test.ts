import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { createFakeBridge, type FakeBridge } from "../test/fakeBridge";
import { setBridgeForTests } from "./bridge";
import { create_folder, git_last_commit, git_log, git_sync_status, move_doc, push_recent } from "./commands";

let fake: FakeBridge;
beforeEach(() => {
  fake = createFakeBridge();
  setBridgeForTests(fake);
});
afterEach(() => setBridgeForTests(undefined));

describe("command wrappers", () => {
  it.each<[string, () => Promise<unknown>, Record<string, unknown>]>([
    ["git_log", () => git_log("/p"), { projectRoot: "/p" }],
    ["git_log", () => git_log("/p", "a.md", 20), { projectRoot: "/p", relPath: "a.md", limit: 20 }],
    ["git_log", () => git_log("/p", undefined, 5), { projectRoot: "/p", limit: 5 }],
    ["git_last_commit", () => git_last_commit("/p"), { projectRoot: "/p" }],
    ["git_sync_status", () => git_sync_status("/p", false), { projectRoot: "/p", fetch: false }],
    ["create_folder", () => create_folder("/p", "guides", "api"), { projectRoot: "/p", parentRel: "guides", name: "api" }],
    ["move_doc", () => move_doc("/p", "01-a.md", "", 0), { projectRoot: "/p", srcRel: "01-a.md", destParentRel: "", destPosition: 0 }],
  ])("%s sends exactly its defined arguments", async (command, run, args) => {
    fake.handle(command, null);
    await run();
    expect(fake.calls).toEqual([{ command, args }]);
    expect(Object.keys(fake.calls[0].args)).toEqual(Object.keys(args));
  });

  it("passes a recent entry as one argument and answers the new list", async () => {
    const entry = { path: "/p", display_name: "p", last_opened_at: "2026-01-01T00:00:00.000Z", pinned: false };
    fake.handle("push_recent", ({ entry: sent }) => [sent]);
    await expect(push_recent(entry)).resolves.toEqual([entry]);
  });

  it("rejects with the command's error text", async () => {
    fake.handle("git_log", () => {
      throw "invalid project_root: No such file or directory (os error 2)";
    });
    await expect(git_log("/gone")).rejects.toBe("invalid project_root: No such file or directory (os error 2)");
  });
});
