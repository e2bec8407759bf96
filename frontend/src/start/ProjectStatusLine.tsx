import { ArrowDownToLine, ArrowUpFromLine, Check, CircleDot, GitBranch, GitMerge } from "lucide-react";
import type { ReactNode } from "react";
import type { StatusEntry } from "./projectStatus";
import { STATUS_TEXT } from "./statusText";

const LINE = "flex h-4 items-center gap-2.5 text-[11px] leading-4";

function Part({ className, hint, children }: { className?: string; hint?: string; children: ReactNode }) {
  return (
    <span className={`inline-flex items-center gap-1 ${className ?? ""}`} title={hint}>
      {children}
    </span>
  );
}

export function ProjectStatusLine({ status }: { status: StatusEntry | undefined }) {
  if (status === undefined) return <div className={LINE} aria-hidden />;
  if (status === false) {
    return <div className={`${LINE} text-amber-600 dark:text-amber-400`}>{STATUS_TEXT.unavailable}</div>;
  }
  const { branch, ahead, behind, changes, mergeInProgress } = status;
  const clean = ahead === 0 && behind === 0 && changes === 0 && !mergeInProgress;
  return (
    <div className={`${LINE} text-zinc-500 dark:text-zinc-400`}>
      <Part className="min-w-0">
        <GitBranch size={11} aria-hidden className="shrink-0" />
        <span className="truncate" title={branch}>
          {branch}
        </span>
      </Part>
      {mergeInProgress && (
        <Part className="text-red-600 dark:text-red-400" hint={STATUS_TEXT.mergeHint}>
          <GitMerge size={11} aria-hidden />
          {STATUS_TEXT.merge}
        </Part>
      )}
      {behind > 0 && (
        <Part className="text-amber-600 dark:text-amber-400" hint={STATUS_TEXT.behindHint(behind)}>
          <ArrowDownToLine size={11} aria-hidden />
          {behind}
        </Part>
      )}
      {ahead > 0 && (
        <Part className="text-sky-600 dark:text-sky-400" hint={STATUS_TEXT.aheadHint(ahead)}>
          <ArrowUpFromLine size={11} aria-hidden />
          {ahead}
        </Part>
      )}
      {changes > 0 && (
        <Part className="text-amber-600 dark:text-amber-400" hint={STATUS_TEXT.changesHint(changes)}>
          <CircleDot size={11} aria-hidden />
          {changes}
        </Part>
      )}
      {clean && (
        <Part className="text-emerald-600 dark:text-emerald-400" hint={STATUS_TEXT.upToDateHint}>
          <Check size={11} aria-hidden />
          {STATUS_TEXT.upToDate}
        </Part>
      )}
    </div>
  );
}
