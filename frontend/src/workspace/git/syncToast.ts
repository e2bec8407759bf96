import type { SyncStatus } from "../../native/types";
import type { ToastRecord } from "../../ui/toastRecord";
import { plural } from "./listText";

/** What a sync with the remote reports; `answer` is null when git could not be run. */
export function syncToast(answer: SyncStatus | null): ToastRecord {
  const id = Date.now();
  if (!answer) return { id, kind: "error", message: "Sync failed: could not run git" };
  if (answer.fetch_error) return { id, kind: "error", message: `Sync failed: ${answer.fetch_error}` };
  if (!answer.upstream) return { id, kind: "info", message: `Branch "${answer.branch}" has no upstream configured` };
  if (answer.behind === 0 && answer.ahead === 0) return { id, kind: "success", message: `Up to date with ${answer.upstream}` };
  const parts: string[] = [];
  if (answer.behind > 0) parts.push(`${answer.behind} new commit${plural(answer.behind)} to pull`);
  if (answer.ahead > 0) parts.push(`${answer.ahead} unpushed`);
  return { id, kind: "info", message: parts.join(" · ") };
}
