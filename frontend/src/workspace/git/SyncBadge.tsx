import { ArrowDown, ArrowUp, Check } from "lucide-react";
import type { SyncStatus } from "../../native/types";

export function SyncBadge({ sync }: { sync: SyncStatus | null }) {
  if (!sync) return null;
  if (!sync.upstream) return <span className="text-[11px] text-zinc-500">no upstream</span>;
  if (sync.behind === 0 && sync.ahead === 0) {
    return (
      <span title="Up to date with upstream" className="inline-flex text-emerald-600 dark:text-emerald-400">
        <Check size={12} aria-label="Up to date with upstream" />
      </span>
    );
  }
  return (
    <span className="inline-flex items-center gap-1.5">
      {sync.behind > 0 && (
        <span title={`${sync.behind} commit(s) behind — pull needed`} className="inline-flex items-center text-amber-600 dark:text-amber-400">
          <ArrowDown size={12} aria-hidden />
          {sync.behind}
        </span>
      )}
      {sync.ahead > 0 && (
        <span title={`${sync.ahead} commit(s) ahead — unpushed`} className="inline-flex items-center text-sky-600 dark:text-sky-400">
          <ArrowUp size={12} aria-hidden />
          {sync.ahead}
        </span>
      )}
    </span>
  );
}
