import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import type { GitStatusEntry } from "../../native/types";
import { ReportedError } from "../git/reportedError";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { memoryGitHost } from "../../test/gitSyncHost";
import { createGitSync, STASH_KEPT_TEXT, STASH_MESSAGE } from "./gitSync";

let fake: FakeBridge;
let status: GitStatusEntry[];

const gitError = (kind: string, extra: Record<string, unknown> = {}) => JSON.stringify({ kind, ...extra });

const makeHost = memoryGitHost;

/** The git commands in the order they ran. */
const gitCalls = () => fake.calls.map((c) => c.command).filter((c) => c.startsWith("git_") || c === "write_doc");

beforeEach(() => {
  fake = createFakeBridge("project-1");
  setBridgeForTests(fake);
  status = [];
  fake.handle("git_status", () => status);
  for (const command of ["git_pull", "git_push", "git_stash_pop", "git_add"]) fake.handle(command, "ok");
  fake.handle("git_commit", "abc1234");
  fake.handle("git_stash_push", true);
  fake.handle("write_doc", null);
});
afterEach(() => setBridgeForTests(undefined));

describe("publish and pull", () => {
  it("commits the changed docs with the automatic message, then pulls and pushes", async () => {
    status = [{ rel_path: "index.md", code: " M" }];
    const host = makeHost();
    await expect(createGitSync(host).publishAndPull()).resolves.toBe("Published and pulled");
    expect(host.saveAllDrafts).toHaveBeenCalled();
    expect(gitCalls()).toEqual(["git_status", "git_commit", "git_pull", "git_push"]);
    expect(fake.callsOf("git_commit")[0]).toEqual({ projectRoot: "/p", message: "Update index.md" });
    expect(host.refreshStatus).toHaveBeenCalled();
    expect(host.reloadDocs).toHaveBeenCalled();
  });

  it("with no changes still pulls and pushes, without a commit", async () => {
    await createGitSync(makeHost()).publishAndPull();
    expect(gitCalls()).toEqual(["git_status", "git_pull", "git_push"]);
  });

  it("runs no git command when the drafts could not be saved", async () => {
    const host = makeHost({ saveAllDrafts: vi.fn(async () => false) });
    await expect(createGitSync(host).publishAndPull()).rejects.toBeInstanceOf(ReportedError);
    expect(gitCalls()).toEqual([]);
  });

  it("never interleaves two runs from one window", async () => {
    let releasePull: () => void = () => {};
    fake.handle("git_pull", () => new Promise<string>((resolve) => (releasePull = () => resolve("ok"))));
    const sync = createGitSync(makeHost());
    const first = sync.publishAndPull();
    const second = sync.publishAndPull();
    await vi.waitFor(() => expect(gitCalls()).toContain("git_pull"));
    await new Promise((r) => setTimeout(r, 10));
    expect(gitCalls()).toEqual(["git_status", "git_pull"]);
    fake.handle("git_pull", "ok");
    releasePull();
    await Promise.all([first, second]);
    expect(gitCalls()).toEqual(["git_status", "git_pull", "git_push", "git_status", "git_pull", "git_push"]);
  });
});

describe("set aside and continue", () => {
  it("stashes the files with its message, pulls and gives them back", async () => {
    const sync = createGitSync(makeHost());
    await expect(sync.setAsideAndContinue(["src/app.ts"], "pull")).resolves.toBe("Pulled — your outside files are back where you left them");
    expect(gitCalls()).toEqual(["git_stash_push", "git_pull", "git_stash_pop"]);
    expect(fake.callsOf("git_stash_push")[0]).toEqual({ projectRoot: "/p", paths: ["src/app.ts"], message: STASH_MESSAGE });
  });

  it("publishes first for the intent publishAndPull, and pushes only what it committed", async () => {
    const sync = createGitSync(makeHost());
    await expect(sync.setAsideAndContinue(["a"], "publishAndPull")).resolves.toBe("Published, pulled, and your outside files are back");
    expect(gitCalls()).toEqual(["git_stash_push", "git_status", "git_pull", "git_stash_pop"]);
    fake.calls.length = 0;
    status = [{ rel_path: "index.md", code: " M" }];
    await sync.setAsideAndContinue(["a"], "publishAndPull");
    expect(gitCalls()).toEqual(["git_stash_push", "git_status", "git_commit", "git_pull", "git_push", "git_stash_pop"]);
  });

  it("gives the stash back when the pull failed, and fails with the pull's error", async () => {
    fake.handle("git_pull", () => Promise.reject(gitError("network", { message: "offline" })));
    const sync = createGitSync(makeHost());
    await expect(sync.setAsideAndContinue(["a"], "pull")).rejects.toBe(gitError("network", { message: "offline" }));
    expect(gitCalls()).toEqual(["git_stash_push", "git_pull", "git_stash_pop"]);
  });

  it("keeps the stash when giving it back fails, and says so once", async () => {
    fake.handle("git_stash_pop", () => Promise.reject(gitError("other", { message: "unresolved conflicts outside the docs: src/app.ts" })));
    const host = makeHost();
    const failure = createGitSync(host).setAsideAndContinue(["src/app.ts"], "pull");
    await expect(failure).rejects.toBeInstanceOf(ReportedError);
    expect(host.toast).toHaveBeenCalledWith(STASH_KEPT_TEXT, "error", 0);
    // Nothing but the pop itself touches the stash afterwards.
    expect(gitCalls().filter((c) => c.includes("stash"))).toEqual(["git_stash_push", "git_stash_pop"]);
  });

  it("does not pop when no stash was made", async () => {
    fake.handle("git_stash_push", false);
    await createGitSync(makeHost()).setAsideAndContinue(["a"], "pull");
    expect(gitCalls()).toEqual(["git_stash_push", "git_pull"]);
  });
});

describe("include and publish", () => {
  it.each<[string, GitStatusEntry[], string[], string]>([
    ["one file beside two changed docs", [{ rel_path: "a.md", code: " M" }, { rel_path: "b.md", code: " M" }], ["src/app.ts"], "Update 2 docs: a.md, b.md (+ include src/app.ts)"],
    ["two files beside one changed doc", [{ rel_path: "a.md", code: "??" }], ["x", "y"], "Add a.md (+ include 2 outside files)"],
    ["one file and no changed docs", [], ["src/app.ts"], "Include src/app.ts"],
    ["three files and no changed docs", [], ["x", "y", "z"], "Include 3 outside files"],
  ])("%s", async (_, docs, files, message) => {
    status = docs;
    await expect(createGitSync(makeHost()).includeAndPublish(files)).resolves.toBe("Included and published");
    expect(fake.callsOf("git_add")[0]).toEqual({ projectRoot: "/p", paths: files });
    expect(fake.callsOf("git_commit")[0].message).toBe(message);
    expect(gitCalls().slice(-3)).toEqual(["git_commit", "git_pull", "git_push"]);
  });
});

describe("resolving a merge", () => {
  function merging(page: { path: string; text: string }) {
    const host = makeHost({ currentPage: vi.fn(() => page) });
    const sync = createGitSync(host);
    sync.pullConflict(["a.md", "b.md"]);
    return { host, sync };
  }

  it("marks pages one by one, then commits the merge", async () => {
    fake.handle("git_commit_merge", "def5678");
    const page = { path: "a.md", text: "# A\n\nmine\n" };
    const { host, sync } = merging(page);
    expect(host.notify).toHaveBeenCalledWith("Handbook", "2 files need conflict resolution", true);
    sync.closeConflictList();

    await sync.markCurrentResolved();
    expect(fake.callsOf("write_doc")[0]).toEqual({ projectRoot: "/p", relPath: "a.md", content: "# A\n\nmine\n" });
    expect(fake.callsOf("git_add")[0]).toEqual({ projectRoot: "/p", paths: [".project/docs/a.md"] });
    expect(host.pageWritten).toHaveBeenCalledWith("a.md", "# A\n\nmine\n");
    expect(host.toast).toHaveBeenLastCalledWith("a.md resolved (1/2)", "success");
    expect(host.state.conflictListOpen).toBe(true);

    page.path = "b.md";
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith("Merge committed (def5678)", "success");
    expect(host.state).toMatchObject({ conflictingFiles: [], conflictListOpen: false });
  });

  it("refuses a page that still holds conflict markers and stages nothing", async () => {
    const { host, sync } = merging({ path: "a.md", text: "<<<<<<< HEAD\nmine\n=======\ntheirs\n>>>>>>> x\n" });
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith(
      "Resolve failed: a.md still has conflict markers: <<<<<<< on line 1, ======= on line 3, >>>>>>> on line 5",
      "error",
    );
    expect(gitCalls()).toEqual([]);
    expect(host.state.resolved).toEqual([]);
  });

  it("keeps the pages marked when the merge commit fails", async () => {
    fake.handle("git_commit_merge", () => Promise.reject(gitError("other", { message: "unresolved conflicts outside the docs: src/x.ts" })));
    const page = { path: "a.md", text: "fine\n" };
    const { host, sync } = merging(page);
    await sync.markCurrentResolved();
    page.path = "b.md";
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith(
      "Merge commit failed: 1 file outside your docs has conflicts: Resolve src/x.ts with git in a terminal or your code editor, then try again.",
      "error",
    );
    expect(host.state.resolved).toEqual(["a.md", "b.md"]);
  });

  it("marks nothing when staging fails", async () => {
    fake.handle("git_add", () => Promise.reject("fatal: index.lock exists"));
    const { host, sync } = merging({ path: "a.md", text: "fine\n" });
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith("Resolve failed: Git error: fatal: index.lock exists", "error");
    expect(host.state.resolved).toEqual([]);
    expect(host.pageWritten).not.toHaveBeenCalled();
  });
});
