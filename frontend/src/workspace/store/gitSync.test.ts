import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../native/bridge";
import { GitCommandError } from "../../native/gitFailure";
import type { GitStatusEntry, HeldStash } from "../../native/types";
import { type PullIntent, ReportedError } from "../git";
import { createFakeBridge, type FakeBridge } from "../../test/fakeBridge";
import { memoryGitHost } from "../../test/gitSyncHost";
import { createGitSync, heldStashKeptText, STASH_KEPT_TEXT, STASH_MESSAGE } from "./gitSync";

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
  beforeEach(() => fake.handle("git_set_aside_and_pull", "Fast-forward"));

  it.each<[string, PullIntent, GitStatusEntry[], Record<string, unknown>, string]>([
    ["a pull", "pull", [{ rel_path: "index.md", code: " M" }], { publish: false, commitMessage: "" }, "Pulled — your outside files are back where you left them"],
    [
      "publish and pull, naming the docs it commits",
      "publishAndPull",
      [{ rel_path: "index.md", code: " M" }],
      { publish: true, commitMessage: "Update index.md" },
      "Published, pulled, and your outside files are back",
    ],
    ["publish and pull with no docs changed", "publishAndPull", [], { publish: true, commitMessage: "" }, "Published, pulled, and your outside files are back"],
  ])("%s is one native step that sets aside, pulls and gives back", async (_, intent, docs, expected, result) => {
    status = docs;
    const host = makeHost();
    await expect(createGitSync(host).setAsideAndContinue(["src/app.ts"], intent, "t-7")).resolves.toBe(result);
    expect(host.saveAllDrafts).toHaveBeenCalled();
    expect(gitCalls().filter((c) => c !== "git_status")).toEqual(["git_set_aside_and_pull"]);
    expect(fake.callsOf("git_set_aside_and_pull")).toEqual([{ projectRoot: "/p", paths: ["src/app.ts"], ...expected, ticket: "t-7" }]);
    expect(host.refreshStatus).toHaveBeenCalled();
  });

  it("fails with the pull's error, after refreshing", async () => {
    fake.handle("git_set_aside_and_pull", () => Promise.reject(gitError("network", { message: "offline" })));
    const host = makeHost();
    const failure = await createGitSync(host).setAsideAndContinue(["a"], "pull").catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(GitCommandError);
    expect((failure as GitCommandError).error).toEqual({ kind: "network", message: "offline" });
    expect(host.toast).not.toHaveBeenCalled();
    expect(host.refreshStatus).toHaveBeenCalled();
  });

  it("says once that the files stay in the stash, with git's words", async () => {
    fake.handle("git_set_aside_and_pull", () =>
      Promise.reject(gitError("stash_kept", { files: ["src/app.ts"], message: "CONFLICT (content): Merge conflict in src/app.ts" })),
    );
    const host = makeHost();
    await expect(createGitSync(host).setAsideAndContinue(["src/app.ts"], "pull")).rejects.toBeInstanceOf(ReportedError);
    expect(host.toast).toHaveBeenCalledTimes(1);
    expect(host.toast).toHaveBeenCalledWith(STASH_KEPT_TEXT, "error", { detail: "CONFLICT (content): Merge conflict in src/app.ts" });
  });

  it("runs nothing in git when the drafts could not be saved", async () => {
    const host = makeHost({ saveAllDrafts: vi.fn(async () => false) });
    await expect(createGitSync(host).setAsideAndContinue(["a"], "pull")).rejects.toBeInstanceOf(ReportedError);
    expect(gitCalls()).toEqual([]);
  });
});

describe("files an earlier sync left set aside", () => {
  const held: HeldStash = { ref: "stash@{1}", sha: "5e7a51de", files: ["src/app.ts", "notes.txt"] };

  it("puts them back on request", async () => {
    fake.handle("git_give_back", null);
    const host = makeHost();
    host.held = held;
    await createGitSync(host).giveBackHeld();
    expect(fake.callsOf("git_give_back")).toEqual([{ projectRoot: "/p", sha: "5e7a51de" }]);
    expect(host.toast).toHaveBeenCalledWith("Your set-aside files are back: src/app.ts, notes.txt", "success");
    expect(host.held).toBeNull();
  });

  it("says why when they cannot be put back, and where they stay", async () => {
    fake.handle("git_give_back", () => Promise.reject(gitError("stash_kept", { files: held.files, message: "src/app.ts already exists, no checkout" })));
    const host = makeHost();
    host.held = held;
    await createGitSync(host).giveBackHeld();
    expect(host.toast).toHaveBeenCalledWith(
      "Couldn't put your set-aside files back: Your set-aside files couldn't be put back: They're saved in a git stash — pop it from the terminal when ready.",
      "error",
      { detail: "src/app.ts already exists, no checkout" },
    );
    expect(host.held).toBeNull();
  });

  it("leaves them in the stash and says where, for as long as the user needs", () => {
    const host = makeHost();
    host.held = held;
    createGitSync(host).keepHeld();
    expect(host.toast).toHaveBeenCalledWith(heldStashKeptText(held), "info", { duration: 0 });
    expect(heldStashKeptText(held)).toBe(
      `Your set-aside files stay in git's stash as stash@{1} ("${STASH_MESSAGE}"). Run git stash pop stash@{1} in the project folder when you want them back.`,
    );
    expect(gitCalls()).toEqual([]);
  });

  it("are looked for again once a merge is committed or discarded", async () => {
    fake.handle("git_commit_merge", "def5678");
    const host = makeHost({ currentPage: vi.fn(() => ({ path: "a.md", text: "fine\n" })) });
    const sync = createGitSync(host);
    sync.pullConflict(["a.md"]);
    await sync.markCurrentResolved();
    expect(host.checkHeldStash).toHaveBeenCalledTimes(1);
    sync.discarded("Reset to origin/main");
    expect(host.checkHeldStash).toHaveBeenCalledTimes(2);
  });
});

describe("stopping a run", () => {
  it("asks the native side to stop the ticket, at once, not behind the run", async () => {
    let release: () => void = () => {};
    fake.handle("git_pull", () => new Promise<string>((resolve) => (release = () => resolve("ok"))));
    fake.handle("git_cancel", true);
    const sync = createGitSync(makeHost());
    const run = sync.publishAndPull("t-9");
    await vi.waitFor(() => expect(gitCalls()).toContain("git_pull"));
    sync.cancel("t-9");
    await vi.waitFor(() => expect(fake.callsOf("git_cancel")).toEqual([{ projectRoot: "/p", ticket: "t-9" }]));
    expect(fake.callsOf("git_pull")).toEqual([{ projectRoot: "/p", ticket: "t-9" }]);
    release();
    await run;
  });

  it("shows where a stopped run left the repository until it is dismissed", () => {
    const host = makeHost();
    createGitSync(host).stopped("Pull stopped. Nothing was pulled: your branch and files are as they were.");
    expect(host.toast).toHaveBeenCalledWith("Pull stopped. Nothing was pulled: your branch and files are as they were.", "info", {
      topic: "pull",
      duration: 0,
    });
    expect(host.refreshStatus).toHaveBeenCalled();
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
    expect(host.toast).toHaveBeenLastCalledWith("a.md resolved (1/2)", "success", { topic: "merge" });
    expect(host.state.conflictListOpen).toBe(true);

    page.path = "b.md";
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith("Merge committed (def5678)", "success", { topic: "merge" });
    expect(host.state).toMatchObject({ conflictingFiles: [], conflictListOpen: false });
  });

  it("refuses a page that still holds conflict markers and stages nothing", async () => {
    const { host, sync } = merging({ path: "a.md", text: "<<<<<<< HEAD\nmine\n=======\ntheirs\n>>>>>>> x\n" });
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith(
      "Resolve failed: a.md still has conflict markers: <<<<<<< on line 1, ======= on line 3, >>>>>>> on line 5",
      "error",
      { topic: "merge" },
    );
    expect(gitCalls()).toEqual([]);
    expect(host.state.resolved).toEqual([]);
  });

  it("keeps the pages marked when the merge commit fails", async () => {
    fake.handle("git_commit_merge", () =>
      Promise.reject(gitError("outside_conflicts", { files: ["src/x.ts"], message: "unresolved conflicts outside the docs: src/x.ts" })),
    );
    const page = { path: "a.md", text: "fine\n" };
    const { host, sync } = merging(page);
    await sync.markCurrentResolved();
    page.path = "b.md";
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith(
      "Merge commit failed: 1 file outside your docs has conflicts: Resolve src/x.ts with git in a terminal or your code editor, then try again.",
      "error",
      { topic: "merge", detail: null },
    );
    expect(host.state.resolved).toEqual(["a.md", "b.md"]);
  });

  it("marks nothing when staging fails", async () => {
    fake.handle("git_add", () => Promise.reject("fatal: index.lock exists"));
    const { host, sync } = merging({ path: "a.md", text: "fine\n" });
    await sync.markCurrentResolved();
    expect(host.toast).toHaveBeenLastCalledWith("Resolve failed: Git error: Something went wrong with git.", "error", {
      topic: "merge",
      detail: "fatal: index.lock exists",
    });
    expect(host.state.resolved).toEqual([]);
    expect(host.pageWritten).not.toHaveBeenCalled();
  });
});
