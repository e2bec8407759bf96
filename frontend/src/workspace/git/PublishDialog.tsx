import { ArrowDownToLine, CircleAlert, LoaderCircle, TriangleAlert, Upload, X } from "lucide-react";
import { useEffect, useMemo, useRef, useState } from "react";
import type { GitStatusEntry } from "../../native/types";
import { autoCommitMessage } from "./autoCommitMessage";
import { Dialog } from "../../ui/Dialog";
import { closeButton, primaryButton, secondaryButton } from "./dialogStyles";
import { fileStatusBadge } from "./fileStatusBadge";
import { newGitTicket } from "./gitWork";
import { plural } from "./listText";
import { runPublish, runPullThenPublish, type PublishOutcome, type PublishPhase } from "./publishFlow";

export interface PublishDialogProps {
  open: boolean;
  projectRoot: string;
  files: GitStatusEntry[];
  ahead: number;
  hasUpstream: boolean;
  /** Pages with unsaved edits, in the order they are saved: Publish saves and commits them too. */
  draftPaths?: readonly string[];
  persistDrafts: () => Promise<boolean>;
  onConflict: (files: string[]) => void;
  onClose: () => void;
  onSuccess: (text: string) => void;
  onError: (text: string, detail?: string | null) => void;
  /** Stops the push or pull of the ticket; without it the dialog cannot be left while it works. */
  onCancel?: (ticket: string) => void;
  /** A run the user stopped, with where the repository stands. */
  onStopped?: (text: string) => void;
  /** The commit is made and the dialog stays (the push was refused): the window's state moved. */
  onCommitted?: () => void;
}

const NO_DRAFTS: readonly string[] = [];

/**
 * What a publish commits: the changed files, and the pages with drafts that are not changed on
 * disk yet (saving them makes them modified).
 */
export function filesToPublish(files: GitStatusEntry[], draftPaths: readonly string[]): GitStatusEntry[] {
  const changed = new Set(files.map((file) => file.rel_path));
  const unsaved = draftPaths.filter((path) => !changed.has(path)).map((path) => ({ rel_path: path, code: " M" }));
  return unsaved.length > 0 ? [...files, ...unsaved] : files;
}

export function unsavedPagesText(count: number): string {
  return count === 1 ? "1 unsaved page will be saved and published" : `${count} unsaved pages will be saved and published`;
}

const PHASE_TEXT: Record<PublishPhase, string> = {
  idle: "",
  saving: "Saving local edits…",
  committing: "Recording change…",
  pulling: "Pulling cloud changes…",
  pushing: "Uploading to cloud…",
  done: "Done",
};

/**
 * A push that did not go through, after its commit (`hash`, if one was made) was: the cloud moved
 * on ("behind": "Pull then publish" pulls and only pushes), or it refused the push in a way a pull
 * does not mend, which the dialog says and leaves at that.
 */
type Blocked =
  | { kind: "behind"; hash: string | null }
  | { kind: "refused"; hash: string | null; reason: "remote" | "nothing_to_pull"; lines: string | null };

export function PublishDialog(props: PublishDialogProps) {
  const { open, projectRoot, ahead, hasUpstream } = props;
  const draftPaths = props.draftPaths ?? NO_DRAFTS;
  const files = useMemo(() => filesToPublish(props.files, draftPaths), [props.files, draftPaths]);
  const drafts = useMemo(() => new Set(draftPaths), [draftPaths]);
  const automatic = autoCommitMessage(files);
  const [message, setMessage] = useState(automatic);
  const [phase, setPhaseState] = useState<PublishPhase>("idle");
  const [blocked, setBlocked] = useState<Blocked | null>(null);
  const [stopping, setStopping] = useState(false);
  const ticket = useRef<string | null>(null);
  // Read synchronously: a second click in the same frame must not start a second run, and a
  // file list refreshed by the run's own save must not reset the dialog under it.
  const phaseRef = useRef<PublishPhase>("idle");
  const blockedRef = useRef<Blocked | null>(null);
  const wasOpen = useRef(false);

  const setPhase = (next: PublishPhase) => {
    phaseRef.current = next;
    setPhaseState(next);
  };
  const setBlockedBoth = (next: Blocked | null) => {
    blockedRef.current = next;
    setBlocked(next);
  };

  useEffect(() => {
    const opening = open && !wasOpen.current;
    wasOpen.current = open;
    if (!open) return;
    if (!opening && (phaseRef.current !== "idle" || blockedRef.current)) return;
    setMessage(automatic);
    setPhase("idle");
    setBlockedBoth(null);
  }, [open, automatic]);

  const nothingToCommit = files.length === 0;
  const pushOnly = nothingToCommit && ahead > 0;
  const canAct = phase === "idle" && (!nothingToCommit || pushOnly);
  const idle = phase === "idle";


  const finish = (outcome: PublishOutcome) => {
    switch (outcome.type) {
      case "success":
        props.onSuccess(outcome.text);
        props.onClose();
        break;
      case "error":
        props.onError(outcome.text, outcome.detail);
        if (outcome.close) props.onClose();
        break;
      case "stopped":
        (props.onStopped ?? props.onError)(outcome.text);
        props.onClose();
        break;
      case "rejected":
        setBlockedBoth({ kind: "behind", hash: outcome.hash });
        if (outcome.hash) props.onCommitted?.();
        break;
      case "refused":
        setBlockedBoth({ kind: "refused", hash: outcome.hash, reason: outcome.reason, lines: outcome.lines });
        if (outcome.hash) props.onCommitted?.();
        break;
      case "conflict":
        props.onConflict(outcome.files);
        props.onClose();
        break;
      case "reported":
        break;
    }
    ticket.current = null;
    setStopping(false);
    setPhase("idle");
  };

  const stop = () => {
    const running = ticket.current;
    if (!running || !props.onCancel || stopping) return;
    setStopping(true);
    props.onCancel(running);
  };

  const act = () => {
    if (phaseRef.current !== "idle") return;
    const current = blockedRef.current;
    // A refusal is final for this dialog: nothing here would change the cloud's mind.
    if (current?.kind === "refused") return;
    const mine = newGitTicket();
    if (current) {
      ticket.current = mine;
      setPhase("pulling");
      void runPullThenPublish(projectRoot, current.hash, setPhase, mine).then(finish);
      return;
    }
    if (!canAct) return;
    ticket.current = mine;
    setPhase(files.length > 0 ? "saving" : "pushing");
    void runPublish({
      projectRoot,
      hasFiles: files.length > 0,
      hasUpstream,
      message,
      automatic,
      ticket: mine,
      persistDrafts: props.persistDrafts,
      onPhase: setPhase,
    }).then(finish);
  };

  if (!open) return null;

  const title = !nothingToCommit
    ? "Save changes to cloud"
    : pushOnly
      ? `Push ${ahead} commit${plural(ahead)} to cloud`
      : "Nothing to publish";
  const behind = blocked?.kind === "behind";
  const refused = blocked?.kind === "refused" ? blocked : null;
  const footText = stopping
    ? "Stopping git…"
    : refused
      ? refused.hash
        ? `Your commit ${refused.hash} is saved on this computer.`
        : ""
      : idle && !behind
        ? hasUpstream
          ? ""
          : "No cloud branch configured — will commit locally only."
        : PHASE_TEXT[phase];
  // Cancel closes while idle; during the network steps it stops git.
  const stoppable = (phase === "pushing" || phase === "pulling") && props.onCancel !== undefined;
  const mainLabel = behind ? "Pull then publish" : pushOnly ? "Push" : "Publish";
  const busy = phase !== "idle" && phase !== "done";

  return (
    <Dialog placement="bottom" onDismiss={idle ? props.onClose : undefined} labelledBy="publish-title" className="w-[480px] max-w-[90vw]">
        <div className="flex items-center gap-2 border-b border-zinc-200 px-4 py-3 dark:border-zinc-800">
          <Upload size={16} className="text-sky-600 dark:text-sky-400" aria-hidden />
          <h2 id="publish-title" className="flex-1 font-semibold">
            {title}
          </h2>
          <button type="button" aria-label="Close" disabled={!idle} onClick={props.onClose} className={closeButton}>
            <X size={14} aria-hidden />
          </button>
        </div>
        <div className="flex flex-col gap-3 px-4 py-3">
          {nothingToCommit ? (
            <p className="text-zinc-600 dark:text-zinc-400">
              {pushOnly
                ? `${ahead} previously committed change${plural(ahead)} ${ahead === 1 ? "is" : "are"} waiting to push to the cloud.`
                : "Everything is already saved to the cloud — nothing to publish."}
            </p>
          ) : (
            <>
              {drafts.size > 0 && <p className="text-amber-700 dark:text-amber-300">{unsavedPagesText(drafts.size)}</p>}
              <div>
                <div className="mb-1 text-xs font-medium text-zinc-500">Changes ({files.length})</div>
                <ul className="max-h-32 overflow-y-auto rounded-md border border-zinc-200 dark:border-zinc-800">
                  {files.map((file) => {
                    const badge = fileStatusBadge(file.code);
                    return (
                      <li key={file.rel_path} className="flex items-center gap-2 px-2 py-1 text-xs">
                        <span title={badge.label} className={`h-2 w-2 shrink-0 rounded-full ${badge.dotClass}`} />
                        <span className="min-w-0 flex-1 truncate font-mono" title={file.rel_path}>
                          {file.rel_path}
                        </span>
                        {drafts.has(file.rel_path) && (
                          <span title="Unsaved draft — saved before the commit" className="rounded-full bg-amber-100 px-1.5 text-[10px] font-medium text-amber-800 dark:bg-amber-900/60 dark:text-amber-200">
                            Unsaved
                          </span>
                        )}
                        <span className="text-zinc-500">{badge.label}</span>
                      </li>
                    );
                  })}
                </ul>
              </div>
              <label className="block">
                <span className="mb-1 block text-xs font-medium text-zinc-500">Message</span>
                <textarea
                  rows={2}
                  value={message}
                  placeholder="What changed?"
                  disabled={!idle}
                  onChange={(event) => setMessage(event.target.value)}
                  className="w-full resize-none rounded-md border border-zinc-300 bg-transparent px-2 py-1 text-sm outline-none focus:border-sky-500 disabled:opacity-60 dark:border-zinc-700"
                />
              </label>
            </>
          )}
          {behind && (
            <div role="alert" className="flex gap-2 rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-amber-900 dark:border-amber-800 dark:bg-amber-950/50 dark:text-amber-100">
              <TriangleAlert size={16} className="mt-0.5 shrink-0" aria-hidden />
              <span>
                Cloud has new changes you don't have yet. We saved your commit locally — pull the cloud changes first,
                then we'll publish.
              </span>
            </div>
          )}
          {refused && <RefusalStrip reason={refused.reason} lines={refused.lines} />}
        </div>
        <div className="flex items-center gap-2 border-t border-zinc-200 px-4 py-3 dark:border-zinc-800">
          <span className="flex-1 text-xs text-zinc-500">{footText}</span>
          <button
            type="button"
            title={stoppable ? "Stop git and leave the repository as it stands" : undefined}
            disabled={stoppable ? stopping : !idle}
            onClick={stoppable ? stop : props.onClose}
            className={refused ? primaryButton : secondaryButton}
          >
            {refused ? "Close" : "Cancel"}
          </button>
          {!refused && (
            <button type="button" disabled={!(idle && (behind || canAct))} onClick={act} className={primaryButton}>
              {busy ? (
                <LoaderCircle size={14} className="animate-spin" aria-hidden />
              ) : (
                behind && <ArrowDownToLine size={14} aria-hidden />
              )}
              {mainLabel}
            </button>
          )}
        </div>
    </Dialog>
  );
}

/** Why the push cannot go through, in the remote's words where it gave some. */
function RefusalStrip({ reason, lines }: { reason: "remote" | "nothing_to_pull"; lines: string | null }) {
  return (
    <div role="alert" className="flex gap-2 rounded-md border border-red-300 bg-red-50 px-3 py-2 text-red-900 dark:border-red-800 dark:bg-red-950/50 dark:text-red-100">
      <CircleAlert size={16} className="mt-0.5 shrink-0" aria-hidden />
      <div className="min-w-0 flex-1">
        {reason === "remote" ? (
          <p className="font-medium">The cloud refused the push</p>
        ) : (
          <>
            <p className="font-medium">The cloud still refuses the push</p>
            <p className="mt-1">
              It says it has changes you don't have, but there was nothing new to pull, so pulling again won't help. The
              branch may push to a different place than it pulls from; check its remote with git.
            </p>
          </>
        )}
        {lines && (
          <pre className="mt-1.5 max-h-32 overflow-auto font-mono text-[11px] leading-snug break-words whitespace-pre-wrap select-text">
            {lines}
          </pre>
        )}
      </div>
    </div>
  );
}
