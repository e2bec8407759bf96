import { X } from "lucide-react";
import type { CommitInfo } from "../../native/types";
import { formatCommitDate, fullCommitDate } from "./formatCommitDate";

export type HistoryTab = "project" | "file";

interface Props {
  open: boolean;
  tab: HistoryTab;
  pagePath: string | null;
  entries: CommitInfo[];
  loading: boolean;
  onTab: (tab: HistoryTab) => void;
  onClose: () => void;
}

const tabClass = (active: boolean) =>
  `rounded px-2 py-0.5 text-xs disabled:cursor-not-allowed disabled:opacity-40 ${
    active ? "bg-zinc-200 font-medium dark:bg-zinc-700" : "text-zinc-500 hover:bg-zinc-200/60 dark:hover:bg-zinc-800"
  }`;

export function CommitHistoryPanel({ open, tab, pagePath, entries, loading, onTab, onClose }: Props) {
  return (
    <section
      aria-label="Commit history"
      aria-hidden={!open}
      // Closed, it stays in place for its slide, and out of reach of Tab and of assistive tools.
      {...(open ? {} : { inert: "" })}
      className={`absolute right-0 bottom-full left-0 h-80 overflow-y-auto border-t border-zinc-200 bg-white shadow-lg transition duration-200 dark:border-zinc-800 dark:bg-zinc-900 ${
        open ? "translate-y-0 opacity-100" : "pointer-events-none translate-y-2 opacity-0"
      }`}
    >
      <div className="sticky top-0 flex items-center gap-2 border-b border-zinc-200 bg-white px-3 py-1.5 dark:border-zinc-800 dark:bg-zinc-900">
        <span className="text-xs font-semibold">Commit history</span>
        <div role="tablist" className="ml-2 flex gap-1">
          <button
            type="button"
            role="tab"
            aria-selected={tab === "file"}
            disabled={!pagePath}
            title={pagePath ?? "Open a doc to see its history"}
            onClick={() => onTab("file")}
            className={tabClass(tab === "file")}
          >
            This file
          </button>
          <button type="button" role="tab" aria-selected={tab === "project"} onClick={() => onTab("project")} className={tabClass(tab === "project")}>
            Project
          </button>
        </div>
        <span className="flex-1" />
        <button type="button" aria-label="Close history" onClick={onClose} className="rounded p-0.5 text-zinc-500 hover:bg-zinc-200/70 dark:hover:bg-zinc-800">
          <X size={14} aria-hidden />
        </button>
      </div>
      {loading ? (
        <p className="px-3 py-2 text-xs text-zinc-500">Loading…</p>
      ) : entries.length === 0 ? (
        <p className="px-3 py-2 text-xs text-zinc-500">No history</p>
      ) : (
        <ul>
          {entries.map((commit) => (
            <li
              key={commit.sha}
              title={`${commit.author} · ${fullCommitDate(commit.date)}`}
              className="flex items-center gap-3 px-3 py-1 text-xs hover:bg-zinc-100 dark:hover:bg-zinc-800/60"
            >
              <span className="shrink-0 font-mono text-zinc-500">{commit.short_sha}</span>
              <span className="min-w-0 flex-1 truncate" title={commit.message}>
                {commit.message}
              </span>
              <span className="max-w-[140px] shrink-0 truncate text-zinc-500">{commit.author}</span>
              <span className="shrink-0 text-zinc-500">{formatCommitDate(commit.date)}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
