import type { GitStatusEntry } from "../../native/types";
import { fileStatusBadge } from "./fileStatusBadge";
import { shortList } from "./listText";

type Group = "update" | "add" | "remove";

function groupOf(code: string): Group {
  const kind = fileStatusBadge(code).kind;
  if (kind === "untracked" || kind === "added") return "add";
  if (kind === "deleted") return "remove";
  return "update";
}

const capitalised = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** The commit message offered for the changed docs, e.g. "Update 2, add 1 docs: a.md, b.md, c.md". */
export function autoCommitMessage(entries: readonly GitStatusEntry[]): string {
  if (entries.length === 0) return "";
  const paths = entries.map((e) => e.rel_path);
  if (entries.length === 1) return `${capitalised(groupOf(entries[0].code))} ${paths[0]}`;
  const counts: Record<Group, number> = { update: 0, add: 0, remove: 0 };
  for (const entry of entries) counts[groupOf(entry.code)] += 1;
  const parts = (["update", "add", "remove"] as const)
    .filter((group) => counts[group] > 0)
    .map((group) => `${group} ${counts[group]}`);
  return `${capitalised(parts.join(", "))} docs: ${shortList(paths)}`;
}
