import { describe, expect, it } from "vitest";
import { fileStatusBadge, type FileStatusKind } from "./fileStatusBadge";

// Every unmerged state is a conflict, not the "added" or "deleted" its letters suggest.
const UNMERGED = ["UU", "AA", "DD", "DU", "UD", "AU", "UA"];

const CASES: [code: string, kind: FileStatusKind, label: string][] = [
  ["??", "untracked", "Untracked"],
  ["A ", "added", "Added"],
  ["AM", "added", "Added"],
  [" D", "deleted", "Deleted"],
  ["MD", "deleted", "Deleted"],
  ["R ", "renamed", "Renamed"],
  ["RM", "renamed", "Renamed"],
  [" M", "modified", "Modified"],
  ["MM", "modified", "Modified"],
  ...UNMERGED.map((code): [string, FileStatusKind, string] => [code, "conflict", "Conflict"]),
  // A code with no badge of its own shows its letters, or a plain word when it has none.
  [" T", "other", "T"],
  ["  ", "other", "Changed"],
];

describe("the badge of a git status code", () => {
  it.each(CASES)("%j shows %s, labelled %j", (code, kind, label) => {
    expect(fileStatusBadge(code)).toMatchObject({ kind, label });
  });

  it("gives every code of a kind the same dot, and each kind a dot of its own", () => {
    const dotsByKind = new Map<FileStatusKind, Set<string>>();
    for (const [code, kind] of CASES) {
      const dots = dotsByKind.get(kind) ?? new Set();
      dots.add(fileStatusBadge(code).dotClass);
      dotsByKind.set(kind, dots);
    }
    expect([...dotsByKind.values()].every((dots) => dots.size === 1)).toBe(true);
    const dots = [...dotsByKind.values()].map((d) => [...d][0]);
    expect(new Set(dots).size).toBe(dotsByKind.size);
    expect(dots.every((d) => d !== "")).toBe(true);
  });
});
