import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { createFakeBridge, type FakeBridge } from "../test/fakeBridge";
import { setBridgeForTests } from "./bridge";
import { git_pull, git_status } from "./commands";
import { decodeGitFailure, GitCommandError } from "./gitFailure";
import type { GitError } from "./types";

describe("decodeGitFailure", () => {
  it.each<[string, unknown, GitError]>([
    ["a GitError text", '{"kind":"network","message":"Could not resolve host"}', { kind: "network", message: "Could not resolve host" }],
    ["files with odd elements dropped", '{"kind":"merge_conflict","files":["a.md",3,null,"b.md"]}', { kind: "merge_conflict", files: ["a.md", "b.md"] }],
    ["files that are not a list", '{"kind":"merge_conflict","files":"a.md"}', { kind: "merge_conflict" }],
    ["a message that is not text", '{"kind":"other","message":42}', { kind: "other" }],
    ["a kind this page does not know", '{"kind":"quota","message":"over quota"}', { kind: "other", message: "over quota" }],
    ["a kind this page does not know, without a message", '{"kind":"quota"}', { kind: "other", message: '{"kind":"quota"}' }],
    ["plain text", "git push failed to spawn: No such file", { kind: "other", message: "git push failed to spawn: No such file" }],
    ["JSON without a text kind", '{"kind":5}', { kind: "other", message: '{"kind":5}' }],
    ["JSON that is no object", "[1,2]", { kind: "other", message: "[1,2]" }],
    ["an exception object", new Error('{"kind":"push_rejected"}'), { kind: "push_rejected" }],
    ["a value that is no text", 404, { kind: "other", message: "404" }],
  ])("%s", (_, input, expected) => {
    expect(decodeGitFailure(input)).toEqual(expected);
  });
});

describe("the git commands' wrappers", () => {
  let fake: FakeBridge;
  beforeEach(() => {
    fake = createFakeBridge();
    setBridgeForTests(fake);
  });
  afterEach(() => setBridgeForTests(undefined));

  it("reject a repository-changing command's failure as its typed GitError", async () => {
    fake.handle("git_pull", () => {
      throw '{"kind":"working_tree_dirty","files":["src/app.c"],"message":"Local changes would be overwritten by merge"}';
    });
    const failure = await git_pull("/p", "t-1").catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(GitCommandError);
    expect((failure as GitCommandError).error).toEqual({
      kind: "working_tree_dirty",
      files: ["src/app.c"],
      message: "Local changes would be overwritten by merge",
    });
    expect(fake.callsOf("git_pull")).toEqual([{ projectRoot: "/p", ticket: "t-1" }]);
  });

  it("pass a reading command's error text on as it is", async () => {
    fake.handle("git_status", () => {
      throw "git status --porcelain=v1: fatal: not a git repository";
    });
    await expect(git_status("/p")).rejects.toBe("git status --porcelain=v1: fatal: not a git repository");
  });
});
