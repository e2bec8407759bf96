import { describe, expect, it } from "vitest";
import { describeGitError, parseGitError, type ParsedGitError } from "./gitError";

describe("parseGitError", () => {
  it.each<[string, unknown, ParsedGitError]>([
    ["a GitError text", '{"kind":"network","message":"Could not resolve host"}', { kind: "network", files: null, message: "Could not resolve host" }],
    ["files with odd elements dropped", '{"kind":"merge_conflict","files":["a.md",3,null,"b.md"]}', { kind: "merge_conflict", files: ["a.md", "b.md"], message: null }],
    ["files that are not a list", '{"kind":"merge_conflict","files":"a.md"}', { kind: "merge_conflict", files: null, message: null }],
    ["a message that is not text", '{"kind":"other","message":42}', { kind: "other", files: null, message: null }],
    ["an unknown kind kept as it is", '{"kind":"quota"}', { kind: "quota", files: null, message: null }],
    ["plain text", "git push failed to spawn: No such file", { kind: "other", files: null, message: "git push failed to spawn: No such file" }],
    ["JSON without a text kind", '{"kind":5}', { kind: "other", files: null, message: '{"kind":5}' }],
    ["JSON that is no object", "[1,2]", { kind: "other", files: null, message: "[1,2]" }],
    ["an exception object", new Error('{"kind":"push_rejected"}'), { kind: "push_rejected", files: null, message: null }],
    ["a value that is no text", 404, { kind: "other", files: null, message: "404" }],
  ])("%s", (_, input, expected) => {
    expect(parseGitError(input)).toEqual(expected);
  });
});

const err = (kind: string, files: string[] | null = null, message: string | null = null): ParsedGitError => ({ kind, files, message });
const four = ["a.md", "b.md", "c.md", "d.md"];

describe("describeGitError", () => {
  it.each<[string, ParsedGitError, string, string]>([
    ["diverged", err("diverged"), "Both you and the cloud have new changes", "We'll merge them automatically. If anything overlaps you'll get a chance to pick."],
    ["dirty without files", err("working_tree_dirty", null, "Local changes would be overwritten by merge"), "You have unsaved local changes", "Publish your changes first, then try again."],
    ["dirty with no files", err("working_tree_dirty", []), "You have unsaved local changes", "Publish your changes first, then try again."],
    ["dirty with one file", err("working_tree_dirty", ["src/app.ts"]), "You have unsaved local changes", "Publish your changes first — files in the way: src/app.ts"],
    ["dirty with three files", err("working_tree_dirty", four.slice(0, 3)), "You have unsaved local changes", "Publish your changes first — files in the way: a.md, b.md, c.md"],
    ["dirty with four files", err("working_tree_dirty", four), "You have unsaved local changes", "Publish your changes first — files in the way: a.md, b.md, c.md (+1 more)"],
    ["reset refused, one file", err("working_tree_dirty", ["src/app.ts"], "Local changes outside the docs would be lost by reset"), "Files outside your docs have changes", "Taking the cloud version would throw away your changes to src/app.ts. Commit or set them aside first, then try again."],
    ["reset refused, four files", err("working_tree_dirty", four, "Local changes outside the docs would be lost by reset"), "Files outside your docs have changes", "Taking the cloud version would throw away your changes to a.md, b.md, c.md (+1 more). Commit or set them aside first, then try again."],
    ["reset refused, no files", err("working_tree_dirty", null, "Local changes outside the docs would be lost by reset"), "Files outside your docs have changes", "Taking the cloud version would throw away your changes outside the docs. Commit or set them aside first, then try again."],
    ["conflict without files", err("merge_conflict"), "0 files have conflicting changes", "Open them to resolve — pick which version to keep, or merge by hand."],
    ["conflict in one file", err("merge_conflict", ["a.md"]), "1 file has conflicting changes", "Open them to resolve — pick which version to keep, or merge by hand."],
    ["conflict in three files", err("merge_conflict", four.slice(0, 3)), "3 files have conflicting changes", "Open them to resolve — pick which version to keep, or merge by hand."],
    ["conflict in four files", err("merge_conflict", four), "4 files have conflicting changes", "Open them to resolve — pick which version to keep, or merge by hand."],
    ["push rejected", err("push_rejected"), "Cloud has new changes you don't have yet", "Pull the cloud changes first, then publish yours."],
    ["no upstream", err("no_upstream"), "No cloud branch configured", "This branch isn't tracking a remote — commits will stay local."],
    ["network with git's words", err("network", null, "fatal: unable to access: Could not resolve host"), "Cloud is unreachable", "fatal: unable to access: Could not resolve host"],
    ["network without a message", err("network"), "Cloud is unreachable", "Check your connection or try again in a moment."],
    ["other", err("other", null, "no changes to commit"), "Git error", "no changes to commit"],
    ["other without a message", err("other"), "Git error", "Something went wrong with git."],
    ["an unknown kind", err("quota", null, "over quota"), "Git error", "over quota"],
    ["one conflict outside the docs", err("other", null, "unresolved conflicts outside the docs: src/app.ts"), "1 file outside your docs has conflicts", "Resolve src/app.ts with git in a terminal or your code editor, then try again."],
    ["four conflicts outside the docs", err("other", null, "unresolved conflicts outside the docs: a.md, b.md, c.md, d.md"), "4 files outside your docs have conflicts", "Resolve a.md, b.md, c.md (+1 more) with git in a terminal or your code editor, then try again."],
  ])("%s", (_, input, headline, body) => {
    expect(describeGitError(input)).toEqual({ headline, body });
  });

  it("words a plain command failure as a git error with that text", () => {
    expect(describeGitError(parseGitError("Command git_pull not found"))).toEqual({ headline: "Git error", body: "Command git_pull not found" });
  });
});
