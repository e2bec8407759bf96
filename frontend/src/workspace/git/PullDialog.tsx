import { ArrowDownToLine, CloudDownload, LoaderCircle, TriangleAlert, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { git_pull } from "../../native/commands";
import { Dialog, SAFE_ACTION } from "../../ui/Dialog";
import { closeButton, primaryButton, secondaryButton } from "./dialogStyles";
import { newGitTicket, runGitWork } from "./gitWork";
import { OutsideFilesNotice } from "./OutsideFilesNotice";
import { routePullFailure, type PullIntent } from "./pullFlow";

export type PullPhase = "idle" | "pulling" | "publishing" | "setting_aside" | "including";

export interface PullDialogProps {
  open: boolean;
  projectRoot: string;
  behind: number;
  hasLocalDrafts: boolean;
  hasLocalChanges: boolean;
  /** Each operation takes the ticket by which `onCancel` stops its push or pull. */
  publishAndPull?: (ticket?: string) => Promise<string>;
  setAsideAndContinue?: (files: string[], intent: PullIntent, ticket?: string) => Promise<string>;
  includeAndPublish?: (files: string[], ticket?: string) => Promise<string>;
  onConflict?: (files: string[]) => void;
  onClose: () => void;
  onSuccess: (text: string) => void;
  onError: (text: string, detail?: string | null) => void;
  /** Stops the run of the ticket; without it the dialog cannot be left while it works. */
  onCancel?: (ticket: string) => void;
  /** A run the user stopped, with where the repository stands. */
  onStopped?: (text: string) => void;
}

const PHASE_TEXT: Record<PullPhase, string> = {
  idle: "",
  pulling: "Pulling cloud changes…",
  publishing: "Publishing your changes…",
  setting_aside: "Setting outside files aside…",
  including: "Including outside files in the publish…",
};

export function PullDialog(props: PullDialogProps) {
  const { open, behind, publishAndPull, setAsideAndContinue, includeAndPublish } = props;
  const [phase, setPhaseState] = useState<PullPhase>("idle");
  const [outside, setOutside] = useState<string[] | null>(null);
  const [intent, setIntent] = useState<PullIntent | null>(null);
  const [stopping, setStopping] = useState(false);
  const phaseRef = useRef<PullPhase>("idle");
  const ticket = useRef<string | null>(null);

  const setPhase = (next: PullPhase) => {
    phaseRef.current = next;
    setPhaseState(next);
  };

  useEffect(() => {
    if (!open) return;
    setOutside(null);
    setIntent(null);
    setPhase("idle");
    setStopping(false);
  }, [open]);

  const busy = phase !== "idle";
  const localWork = props.hasLocalDrafts || props.hasLocalChanges;

  /** Runs one action; `notice` marks the two actions that switch to the notice on files in the way. */
  const run = async (next: PullPhase, action: (ticket: string) => Promise<string>, notice: PullIntent | null) => {
    if (phaseRef.current !== "idle") return;
    setPhase(next);
    const mine = newGitTicket();
    ticket.current = mine;
    try {
      const text = await action(mine);
      props.onSuccess(text);
      props.onClose();
    } catch (error) {
      const failure = routePullFailure(error, notice !== null);
      switch (failure.type) {
        case "notice":
          setOutside(failure.files);
          setIntent(notice);
          break;
        case "conflict":
          props.onConflict?.(failure.files);
          props.onClose();
          break;
        case "error":
          props.onError(failure.text, failure.detail);
          // From the notice the user may still pick the other way out.
          if (notice !== null) props.onClose();
          break;
        case "stopped":
          (props.onStopped ?? props.onError)(failure.text);
          props.onClose();
          break;
        case "reported":
          if (notice !== null || failure.done) props.onClose();
          break;
      }
    } finally {
      ticket.current = null;
      setStopping(false);
      setPhase("idle");
    }
  };

  const stop = () => {
    const running = ticket.current;
    if (!running || !props.onCancel || stopping) return;
    setStopping(true);
    props.onCancel(running);
  };

  const pullNow = () => {
    if (localWork) return;
    void run("pulling", (mine) => runGitWork(() => git_pull(props.projectRoot, mine)), "pull");
  };
  const publishThenPull = () => publishAndPull && void run("publishing", (mine) => publishAndPull(mine), "publishAndPull");
  const setAside = () => {
    if (!setAsideAndContinue || !outside || !intent) return;
    void run("setting_aside", (mine) => setAsideAndContinue(outside, intent, mine), null);
  };
  const include = () => {
    if (!includeAndPublish || !outside) return;
    void run("including", (mine) => includeAndPublish(outside, mine), null);
  };

  if (!open) return null;
  const spinner = <LoaderCircle size={14} className="animate-spin" aria-hidden />;

  return (
    <Dialog
      role="alertdialog"
      onDismiss={busy ? undefined : props.onClose}
      labelledBy="pull-title"
      className={`${outside ? "w-[560px]" : "w-[420px]"} max-w-[92vw]`}
    >
        {outside && intent ? (
          <OutsideFilesNotice files={outside} intent={intent} busy={busy} onClose={props.onClose} />
        ) : (
          <div className="flex gap-3 px-5 pt-5 pb-3">
            <CloudDownload size={20} className="mt-0.5 shrink-0 text-sky-600 dark:text-sky-400" aria-hidden />
            <div className="flex min-w-0 flex-1 flex-col gap-2">
              <h2 id="pull-title" className="font-semibold">
                {behind === 1 ? "1 new change in the cloud" : `${behind} new changes in the cloud`}
              </h2>
              <p className="text-zinc-600 dark:text-zinc-400">
                Pull the latest from the cloud so you're editing the most recent version.
              </p>
              {localWork && (
                <div className="flex gap-2 rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-amber-900 dark:border-amber-800 dark:bg-amber-950/50 dark:text-amber-100">
                  <TriangleAlert size={16} className="mt-0.5 shrink-0" aria-hidden />
                  <p className="whitespace-pre-line">
                    {"You have local changes that aren't on the cloud yet.\n\n"}
                    {publishAndPull ? "We'll publish them first, then pull — one click." : "Publish them first, then pull."}
                  </p>
                </div>
              )}
            </div>
            <button type="button" aria-label="Close" disabled={busy} onClick={props.onClose} className={`${closeButton} self-start`}>
              <X size={14} aria-hidden />
            </button>
          </div>
        )}
        <div className="flex items-center gap-2 border-t border-zinc-200 px-5 py-3 dark:border-zinc-800">
          <span className="flex-1 text-xs text-zinc-500">{stopping ? "Stopping git…" : PHASE_TEXT[phase]}</span>
          {busy ? (
            <button type="button" title="Stop git and leave the repository as it stands" disabled={!props.onCancel || stopping} onClick={stop} className={secondaryButton}>
              Cancel
            </button>
          ) : (
            <button type="button" onClick={props.onClose} className={secondaryButton} {...SAFE_ACTION}>
              {outside ? "Cancel" : "Later"}
            </button>
          )}
          {outside ? (
            <>
              {includeAndPublish && (
                <button type="button" title="Add these files to the publish commit" disabled={busy} onClick={include} className={secondaryButton}>
                  <span className="inline-flex items-center gap-1.5">
                    {phase === "including" && spinner}
                    Include &amp; publish
                  </span>
                </button>
              )}
              {setAsideAndContinue && (
                <button type="button" title="Stash them, pull, then put them back" disabled={busy} onClick={setAside} className={primaryButton}>
                  {phase === "setting_aside" ? spinner : <ArrowDownToLine size={14} aria-hidden />}
                  Set aside &amp; continue
                </button>
              )}
            </>
          ) : localWork && publishAndPull ? (
            <button type="button" disabled={busy} onClick={publishThenPull} className={primaryButton}>
              {busy && spinner}
              Publish &amp; pull
            </button>
          ) : (
            <button type="button" disabled={busy || localWork} onClick={pullNow} className={primaryButton}>
              {busy && spinner}
              Pull now
            </button>
          )}
        </div>
    </Dialog>
  );
}
