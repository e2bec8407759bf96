// The label and dot colour of a git status code (index and working-tree characters), shared by
// the page tree, the status bar and the publish dialog.

export type FileStatusKind = "conflict" | "untracked" | "added" | "deleted" | "renamed" | "modified" | "other";

export interface FileStatusBadge {
  kind: FileStatusKind;
  label: string;
  dotClass: string;
}

// Both sides unmerged: git's codes for a file in conflict, whatever each side did to it.
const UNMERGED = new Set(["UU", "AA", "DD", "DU", "UD", "AU", "UA"]);

export function fileStatusBadge(code: string): FileStatusBadge {
  if (UNMERGED.has(code)) return { kind: "conflict", label: "Conflict", dotClass: "bg-orange-600" };
  if (code === "??") return { kind: "untracked", label: "Untracked", dotClass: "bg-sky-500" };
  if (code.includes("A")) return { kind: "added", label: "Added", dotClass: "bg-emerald-500" };
  if (code.includes("D")) return { kind: "deleted", label: "Deleted", dotClass: "bg-rose-500" };
  if (code.includes("R")) return { kind: "renamed", label: "Renamed", dotClass: "bg-violet-500" };
  if (code.includes("M")) return { kind: "modified", label: "Modified", dotClass: "bg-amber-500" };
  return { kind: "other", label: code.trim() || "Changed", dotClass: "bg-zinc-500" };
}
