import { describe, expect, it } from "vitest";
import { GitCommandError } from "../../native/gitFailure";
import { GIT_ERROR_KINDS, type GitError } from "../../native/types";
import { describeGitError, gitErrorNotice, gitErrorOf } from "./gitError";

const four = ["a.md", "b.md", "c.md", "d.md"];
const err = (kind: GitError["kind"], files?: string[], message?: string): GitError => ({ kind, files, message });
const failing = (error: GitError) => new GitCommandError("git_pull", error);

describe("describeGitError", () => {
  it.each<[string, GitError, string, string, string | null]>([
    ["diverged", err("diverged"), "Both you and the cloud have new changes", "We'll merge them automatically. If anything overlaps you'll get a chance to pick.", null],
    ["dirty without files", err("working_tree_dirty", undefined, "Local changes would be overwritten by merge"), "You have unsaved local changes", "Publish your changes first, then try again.", "Local changes would be overwritten by merge"],
    ["dirty with no files", err("working_tree_dirty", []), "You have unsaved local changes", "Publish your changes first, then try again.", null],
    ["dirty with one file", err("working_tree_dirty", ["src/app.ts"]), "You have unsaved local changes", "Publish your changes first — files in the way: src/app.ts", null],
    ["dirty with three files", err("working_tree_dirty", four.slice(0, 3)), "You have unsaved local changes", "Publish your changes first — files in the way: a.md, b.md, c.md", null],
    ["dirty with four files", err("working_tree_dirty", four), "You have unsaved local changes", "Publish your changes first — files in the way: a.md, b.md, c.md (+1 more)", null],
    ["conflict without files", err("merge_conflict"), "0 files have conflicting changes", "Open them to resolve — pick which version to keep, or merge by hand.", null],
    ["conflict in one file", err("merge_conflict", ["a.md"]), "1 file has conflicting changes", "Open them to resolve — pick which version to keep, or merge by hand.", null],
    ["conflict in four files", err("merge_conflict", four), "4 files have conflicting changes", "Open them to resolve — pick which version to keep, or merge by hand.", null],
    [
      "refused by the remote, its lines as the detail",
      err("remote_rejected", undefined, "remote: Protected branch: main\n! [remote rejected] main -> main (pre-receive hook declined)"),
      "The cloud refused the push",
      "Your commits stay on this computer until it accepts them.",
      "remote: Protected branch: main\n! [remote rejected] main -> main (pre-receive hook declined)",
    ],
    ["push rejected", err("push_rejected"), "Cloud has new changes you don't have yet", "Pull the cloud changes first, then publish yours.", null],
    ["no upstream", err("no_upstream"), "No cloud branch configured", "This branch isn't tracking a remote — commits will stay local.", null],
    // git's words go to the detail line, never into the sentence.
    [
      "network, git's words as the detail",
      err("network", undefined, "fatal: unable to access 'http://127.0.0.1:9/x.git/': Operation too slow"),
      "Cloud is unreachable",
      "Check your connection or try again in a moment.",
      "fatal: unable to access 'http://127.0.0.1:9/x.git/': Operation too slow",
    ],
    ["network without a message", err("network"), "Cloud is unreachable", "Check your connection or try again in a moment.", null],
    [
      "a remote that is not there",
      err("remote_access", undefined, "fatal: '/tmp/vd-1/unplugged.git' does not appear to be a git repository"),
      "The cloud repository can't be used",
      "It isn't at the remote's address, or your account has no access to it. Check the remote and your access, then try again.",
      "fatal: '/tmp/vd-1/unplugged.git' does not appear to be a git repository",
    ],
    ["reset refused, one file", err("outside_changes", ["src/app.ts"], "Local changes outside the docs would be lost by reset"), "Files outside your docs have changes", "Taking the cloud version would throw away your changes to src/app.ts. Commit or set them aside first, then try again.", null],
    ["reset refused, four files", err("outside_changes", four), "Files outside your docs have changes", "Taking the cloud version would throw away your changes to a.md, b.md, c.md (+1 more). Commit or set them aside first, then try again.", null],
    ["reset refused, no files", err("outside_changes"), "Files outside your docs have changes", "Taking the cloud version would throw away your changes outside the docs. Commit or set them aside first, then try again.", null],
    // A file name with ", " in it stays one file.
    ["one conflict outside the docs", err("outside_conflicts", ["src/a, b.ts"], "unresolved conflicts outside the docs: src/a, b.ts"), "1 file outside your docs has conflicts", "Resolve src/a, b.ts with git in a terminal or your code editor, then try again.", null],
    ["four conflicts outside the docs", err("outside_conflicts", four), "4 files outside your docs have conflicts", "Resolve a.md, b.md, c.md (+1 more) with git in a terminal or your code editor, then try again.", null],
    ["files kept in the stash", err("stash_kept", ["src/app.ts"], "error: could not restore untracked files from stash"), "Your set-aside files couldn't be put back", "They're saved in a git stash — pop it from the terminal when ready.", "error: could not restore untracked files from stash"],
    ["stopped by the user", err("cancelled", undefined, "Nothing was pulled; your branch and files are as they were."), "Stopped", "Nothing was pulled; your branch and files are as they were.", null],
    ["other, git's words as the detail", err("other", undefined, "fatal: index.lock exists"), "Git error", "Something went wrong with git.", "fatal: index.lock exists"],
    ["other without a message", err("other"), "Git error", "Something went wrong with git.", null],
  ])("%s", (_, error, headline, body, detail) => {
    expect(describeGitError(error)).toEqual({ headline, body, detail });
  });

  // A stopped run's message is the program's own sentence on where the repository stands.
  it.each(GIT_ERROR_KINDS.filter((kind) => kind !== "cancelled"))("words the kind %s with a sentence of its own", (kind) => {
    const { headline, body } = describeGitError({ kind, files: ["a.md"], message: "git's words" });
    expect(headline).not.toBe("");
    expect(body).not.toBe("");
    expect(`${headline} ${body}`).not.toContain("git's words");
  });
});

describe("gitErrorOf", () => {
  it("takes a git command's GitError as it is", () => {
    const error = err("push_rejected");
    expect(gitErrorOf(failing(error))).toBe(error);
  });

  it.each<[string, unknown]>([
    ["a bridge failure", "Command git_pull not found"],
    ["an exception", new Error("Command git_pull not found")],
  ])("counts %s as other, its text as the detail", (_, failure) => {
    expect(gitErrorNotice(failure, "Resolve failed: ")).toEqual({
      text: "Resolve failed: Git error: Something went wrong with git.",
      detail: "Command git_pull not found",
    });
  });
});
