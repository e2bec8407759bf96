import { CircleHelp, GitBranch, RefreshCw, Upload } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { git_last_commit, git_log } from "../../native/commands";
import { listenMenu, MENU, subscription } from "../../native/events";
import type { CommitInfo, GitStatusEntry, SyncStatus } from "../../native/types";
import { windowToasts } from "../../ui/toastRecord";
import { CommitHistoryPanel, type HistoryTab } from "./CommitHistoryPanel";
import { fileStatusBadge } from "./fileStatusBadge";
import { formatCommitDate } from "./formatCommitDate";
import { plural } from "./listText";
import { filesToPublish, PublishDialog } from "./PublishDialog";
import { SyncBadge } from "./SyncBadge";
import { syncToast } from "./syncToast";
import { keyHint } from "../../shared/keyHints";

export interface GitStatusBarProps {
  projectRoot: string;
  /** The project's newest commit. */
  lastCommit: CommitInfo | null;
  pagePath: string | null;
  pageStatus: string | null;
  pageHasDraft: boolean;
  sync: SyncStatus | null;
  changedFiles: GitStatusEntry[];
  /** Pages with unsaved edits, in the order they are saved; a publish saves and commits them. */
  draftPaths?: readonly string[];
  /** Why the project's status could not be read; its changes are unknown meanwhile. */
  statusError?: string | null;
  /** Saves every draft; false when one could not be saved (the toast has said why). */
  persistDrafts: () => Promise<boolean>;
  onPublished: () => void;
  onPublishConflict: (files: string[]) => void;
  /** The user's sync: fetches and offers the pull dialog when behind; null when git could not be run. */
  refreshSync: () => Promise<SyncStatus | null>;
  /** Another dialog of the window is open: the publish dialog does not open over it. */
  otherDialogOpen?: boolean;
  /** The publish dialog opened or closed. */
  onPublishOpenChange?: (open: boolean) => void;
  /** Stops the publish dialog's push or pull of the ticket. */
  onCancelRun?: (ticket: string) => void;
  /**
   * Pages are in conflict. A commit now would conclude the merge with git's markers in the
   * pages, so there is nothing to publish until the merge is committed.
   */
  mergeInProgress?: boolean;
}

const HISTORY_LIMIT = 30;
// A publish that goes through takes the place of an earlier try's error.
const PUBLISH = { topic: "publish" } as const;
const subject = (message: string) => message.split("\n", 1)[0];

export function GitStatusBar(props: GitStatusBarProps) {
  const { projectRoot, lastCommit, pagePath, pageStatus, pageHasDraft, sync, changedFiles } = props;
  const [publishOpen, setPublishOpen] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [tab, setTab] = useState<HistoryTab>("project");
  const [entries, setEntries] = useState<CommitInfo[]>([]);
  const [loading, setLoading] = useState(false);
  const [pageCommit, setPageCommit] = useState<CommitInfo | null>(null);
  const [syncing, setSyncing] = useState(false);
  const syncingRef = useRef(false);
  const root = useRef<HTMLDivElement>(null);

  const ahead = sync?.ahead ?? 0;
  const hasUpstream = Boolean(sync?.upstream);
  const draftPaths = props.draftPaths;
  const toPublish = useMemo(() => filesToPublish(changedFiles, draftPaths ?? []), [changedFiles, draftPaths]);
  const canPublish = !props.mergeInProgress && (toPublish.length > 0 || ahead > 0);

  const onPublishOpenChange = props.onPublishOpenChange;
  const openPublish = useCallback(
    (open: boolean) => {
      setPublishOpen(open);
      onPublishOpenChange?.(open);
    },
    [onPublishOpenChange],
  );

  // The page's own last commit, asked again whenever the project's last commit moves (a publish,
  // a pull); an answer for a page that is no longer shown is dropped.
  const projectHead = lastCommit?.sha ?? null;
  useEffect(() => {
    if (!pagePath) {
      setPageCommit(null);
      return;
    }
    let current = true;
    git_last_commit(projectRoot, pagePath).then(
      (commit) => current && setPageCommit(commit),
      // The page area keeps what it showed; the history panel reports its own failures.
      () => {},
    );
    return () => {
      current = false;
    };
  }, [projectRoot, pagePath, projectHead]);

  useEffect(() => {
    if (!historyOpen) return;
    let current = true;
    setLoading(true);
    git_log(projectRoot, tab === "file" && pagePath ? pagePath : undefined, HISTORY_LIMIT)
      .then(
        (list) => current && setEntries(list),
        // An unreadable history shows as "No history".
        () => current && setEntries([]),
      )
      .finally(() => current && setLoading(false));
    return () => {
      current = false;
    };
  }, [historyOpen, tab, projectRoot, pagePath]);

  useEffect(() => {
    if (!historyOpen) return;
    const onKey = (event: KeyboardEvent) => event.key === "Escape" && setHistoryOpen(false);
    const onPress = (event: MouseEvent) => {
      if (root.current && !root.current.contains(event.target as Node)) setHistoryOpen(false);
    };
    window.addEventListener("keydown", onKey);
    window.addEventListener("mousedown", onPress);
    return () => {
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("mousedown", onPress);
    };
  }, [historyOpen]);

  const toggleHistory = (which: HistoryTab) => {
    if (historyOpen && tab === which) {
      setHistoryOpen(false);
      return;
    }
    setTab(which);
    setHistoryOpen(true);
  };

  const refreshSync = props.refreshSync;
  const runSync = useCallback(async () => {
    if (syncingRef.current) return;
    syncingRef.current = true;
    setSyncing(true);
    const show = (answer: SyncStatus | null) => {
      const toast = syncToast(answer);
      windowToasts.show(toast.message, toast.kind, { topic: "sync" });
    };
    try {
      show(await refreshSync());
    } catch {
      // The refresh answers null for a failure; a throw means the same.
      show(null);
    } finally {
      syncingRef.current = false;
      setSyncing(false);
    }
  }, [refreshSync]);

  // The menu reaches the bar directly: the owner of the publish dialog decides what it does.
  const menu = useRef({ publish: () => {}, sync: () => {} });
  menu.current = {
    publish: () => canPublish && !props.otherDialogOpen && openPublish(true),
    sync: () => void runSync(),
  };
  useEffect(() => {
    const offPublish = subscription(() => listenMenu(MENU.publish, () => menu.current.publish()));
    const offSync = subscription(() => listenMenu(MENU.sync, () => menu.current.sync()));
    return () => {
      offPublish();
      offSync();
    };
  }, []);

  const badge = pageStatus ? fileStatusBadge(pageStatus) : null;
  const syncHint = sync?.fetch_error ? `Last sync failed: ${sync.fetch_error}` : syncing ? "Syncing…" : "Sync";
  const count = toPublish.length;

  return (
    <div ref={root} className="relative shrink-0">
      <CommitHistoryPanel
        open={historyOpen}
        tab={tab}
        pagePath={pagePath}
        entries={entries}
        loading={loading}
        onTab={(next) => setTab(next)}
        onClose={() => setHistoryOpen(false)}
      />
      <footer className="flex h-7 items-center gap-2 border-t border-zinc-200 bg-zinc-50 px-2 text-xs text-zinc-600 dark:border-zinc-800 dark:bg-zinc-950 dark:text-zinc-400">
        <button
          type="button"
          disabled={!pagePath || !pageCommit}
          title={pagePath ? "Show this file's history" : "No doc selected"}
          onClick={() => toggleHistory("file")}
          className="flex h-full min-w-0 flex-1 items-center gap-2 overflow-hidden rounded px-1 text-left enabled:hover:bg-zinc-200/60 dark:enabled:hover:bg-zinc-800"
        >
          {/* The name says what the button opens and then what it shows, as it is read out. */}
          <span className="sr-only">Page history: </span>
          {pageHasDraft && (
            <span title={`Unsaved draft — press ${keyHint("S")} to save`} className="rounded-full bg-amber-100 px-1.5 text-[10px] font-medium text-amber-800 dark:bg-amber-900/60 dark:text-amber-200">
              Draft
            </span>
          )}
          {badge && <span role="img" aria-label={badge.label} title={badge.label} className={`h-2 w-2 shrink-0 rounded-full ${badge.dotClass}`} />}
          {pagePath && pageCommit ? (
            <>
              <span className="shrink-0 font-mono">{pageCommit.short_sha}</span>
              {/* A text cut to fit keeps its whole self as the hint. */}
              <span className="min-w-0 truncate" title={subject(pageCommit.message)}>
                {subject(pageCommit.message)}
              </span>
              <span className="hidden max-w-48 min-w-0 truncate lg:inline" title={pageCommit.author}>
                · {pageCommit.author}
              </span>
              <span className="shrink-0">· {formatCommitDate(pageCommit.date)}</span>
            </>
          ) : (
            !pagePath && <span>No doc selected</span>
          )}
        </button>
        {props.statusError && (
          <span
            data-testid="status-unknown"
            title={`Couldn't read the project's git status: ${props.statusError}`}
            className="inline-flex shrink-0 items-center gap-1 rounded-full bg-amber-100 px-1.5 text-[10px] font-medium text-amber-800 dark:bg-amber-900/60 dark:text-amber-200"
          >
            <CircleHelp size={11} aria-hidden />
            Status unknown
          </span>
        )}
        <span className="h-3.5 w-px bg-zinc-300 dark:bg-zinc-700" aria-hidden />
        <button
          type="button"
          disabled={!lastCommit}
          title={sync?.upstream ? `${sync.branch} ⇄ ${sync.upstream}` : "Show project history"}
          onClick={() => toggleHistory("project")}
          className="flex h-full shrink-0 items-center gap-1.5 rounded px-1 enabled:hover:bg-zinc-200/60 dark:enabled:hover:bg-zinc-800"
        >
          <span className="sr-only">Project history: </span>
          <GitBranch size={12} aria-hidden />
          {sync ? (
            <>
              <span className="max-w-[120px] truncate" title={sync.branch}>
                {sync.branch}
              </span>
              <SyncBadge sync={sync} />
            </>
          ) : lastCommit ? (
            <span className="font-mono">{lastCommit.short_sha}</span>
          ) : (
            <span>—</span>
          )}
        </button>
        {canPublish && (
          <button
            type="button"
            title={count > 0 ? `Save ${count} change${plural(count)} to cloud` : `Push ${ahead} commit${plural(ahead)} to cloud`}
            onClick={() => !props.otherDialogOpen && openPublish(true)}
            className="inline-flex h-5 shrink-0 items-center gap-1 rounded bg-sky-600 px-2 font-medium text-white hover:bg-sky-500"
          >
            <Upload size={11} aria-hidden />
            {count > 0 ? `Publish ${count}` : `Push ${ahead}`}
          </button>
        )}
        <button
          type="button"
          aria-label="Sync with remote"
          title={syncHint}
          disabled={syncing}
          onClick={() => void runSync()}
          className="shrink-0 rounded p-1 enabled:hover:bg-zinc-200/60 disabled:opacity-60 dark:enabled:hover:bg-zinc-800"
        >
          <RefreshCw size={12} className={syncing ? "animate-spin" : ""} aria-hidden />
        </button>
      </footer>
      <PublishDialog
        open={publishOpen}
        projectRoot={projectRoot}
        files={changedFiles}
        draftPaths={draftPaths}
        ahead={ahead}
        hasUpstream={hasUpstream}
        persistDrafts={props.persistDrafts}
        onConflict={props.onPublishConflict}
        onClose={() => openPublish(false)}
        onSuccess={(text) => {
          windowToasts.show(text, "success", PUBLISH);
          props.onPublished();
        }}
        onError={(text, detail) => {
          windowToasts.show(text, "error", { ...PUBLISH, detail });
          // A run that failed at the push has still committed: the refresh shows the change gone
          // from the list and the commit waiting to be pushed.
          props.onPublished();
        }}
        onCancel={props.onCancelRun}
        onCommitted={props.onPublished}
        onStopped={(text) => {
          windowToasts.show(text, "info", { ...PUBLISH, duration: 0 });
          props.onPublished();
        }}
      />
    </div>
  );
}
