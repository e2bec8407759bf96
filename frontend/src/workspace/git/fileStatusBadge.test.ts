import { describe, expect, it } from "vitest";
import { fileStatusBadge } from "./fileStatusBadge";

describe("fileStatusBadge", () => {
  it.each([
    ["??", "untracked", "Untracked", "bg-sky-500"],
    ["A ", "added", "Added", "bg-emerald-500"],
    ["AM", "added", "Added", "bg-emerald-500"],
    [" D", "deleted", "Deleted", "bg-rose-500"],
    ["MD", "deleted", "Deleted", "bg-rose-500"],
    ["R ", "renamed", "Renamed", "bg-violet-500"],
    ["RM", "renamed", "Renamed", "bg-violet-500"],
    [" M", "modified", "Modified", "bg-amber-500"],
    ["MM", "modified", "Modified", "bg-amber-500"],
    // Every unmerged state is a conflict, not the "added" or "deleted" its letters suggest.
    ...["UU", "AA", "DD", "DU", "UD", "AU", "UA"].map((unmerged) => [unmerged, "conflict", "Conflict", "bg-orange-600"]),
    [" T", "other", "T", "bg-zinc-500"],
    ["  ", "other", "Changed", "bg-zinc-500"],
  ])("%j", (code, kind, label, dotClass) => {
    expect(fileStatusBadge(code)).toEqual({ kind, label, dotClass });
  });
});
