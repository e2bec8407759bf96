// How a git status code reads in the tree, the status bar and the publish dialog.

export type FileStatusKind = "untracked" | "added" | "deleted" | "renamed" | "modified" | "other";

export interface FileStatusBadge {
  kind: FileStatusKind;
  label: string;
  /** Background class of the status dot. */
  dotClass: string;
}

/** The first matching rule decides: "AM" is Added, not Modified. */
export function fileStatusBadge(code: string): FileStatusBadge {
  const has = (c: string) => code.includes(c);
  if (code === "??") return { kind: "untracked", label: "Untracked", dotClass: "bg-sky-500" };
  if (has("A")) return { kind: "added", label: "Added", dotClass: "bg-emerald-500" };
  if (has("D")) return { kind: "deleted", label: "Deleted", dotClass: "bg-rose-500" };
  if (has("R")) return { kind: "renamed", label: "Renamed", dotClass: "bg-violet-500" };
  if (has("M")) return { kind: "modified", label: "Modified", dotClass: "bg-amber-500" };
  return { kind: "other", label: code.trim() || "Changed", dotClass: "bg-zinc-500" };
}
