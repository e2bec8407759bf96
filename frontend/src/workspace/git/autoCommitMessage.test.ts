import { describe, expect, it } from "vitest";
import type { GitStatusEntry } from "../../native/types";
import { autoCommitMessage } from "./autoCommitMessage";

const e = (code: string, rel_path: string): GitStatusEntry => ({ code, rel_path });

describe("autoCommitMessage", () => {
  it.each<[string, GitStatusEntry[], string]>([
    ["no entries", [], ""],
    ["one untracked page", [e("??", "02-new.md")], "Add 02-new.md"],
    ["one deleted page", [e(" D", "old.md")], "Remove old.md"],
    ["one modified page", [e(" M", "index.md")], "Update index.md"],
    ["one renamed page counts as an update", [e("R ", "03-moved.md")], "Update 03-moved.md"],
    ["two added pages", [e("A ", "a.md"), e("??", "b.md")], "Add 2 docs: a.md, b.md"],
    ["three removed pages", [e("D ", "a.md"), e(" D", "b.md"), e("D ", "c.md")], "Remove 3 docs: a.md, b.md, c.md"],
    ["four updated pages", [e(" M", "a.md"), e("M ", "b.md"), e("MM", "c.md"), e(" M", "d.md")], "Update 4 docs: a.md, b.md, c.md (+1 more)"],
    ["two updated and one added", [e(" M", "a.md"), e("??", "b.md"), e(" M", "c.md")], "Update 2, add 1 docs: a.md, b.md, c.md"],
    ["every group, in update-add-remove order", [e(" D", "x.md"), e("A ", "y.md"), e(" M", "z.md")], "Update 1, add 1, remove 1 docs: x.md, y.md, z.md"],
    ["added and removed only", [e(" D", "x.md"), e("??", "y.md")], "Add 1, remove 1 docs: x.md, y.md"],
  ])("%s", (_, entries, message) => {
    expect(autoCommitMessage(entries)).toBe(message);
  });
});
