import { Cloud, FileText, LoaderCircle, TriangleAlert, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { git_reset_to_remote } from "../../native/commands";
import { Dialog, SAFE_ACTION } from "../../ui/Dialog";
import { closeButton, dangerButton, secondaryButton } from "./dialogStyles";
import { gitErrorNotice } from "./gitError";
import { runGitWork } from "./gitWork";

export interface ConflictListDialogProps {
  open: boolean;
  projectRoot: string;
  files: string[];
  resolved: ReadonlySet<string>;
  onClose: () => void;
  onResolveFile: (path: string) => void;
  onDiscarded: (text: string) => void;
  onError: (text: string, detail?: string | null) => void;
}

export function ConflictListDialog(props: ConflictListDialogProps) {
  const { open, files, resolved } = props;
  const [confirming, setConfirming] = useState(false);
  const [discarding, setDiscarding] = useState(false);
  const discardingRef = useRef(false);

  useEffect(() => {
    if (!open) setConfirming(false);
  }, [open]);

  const discard = async () => {
    if (discardingRef.current) return;
    discardingRef.current = true;
    setDiscarding(true);
    try {
      const upstream = await runGitWork(() => git_reset_to_remote(props.projectRoot));
      props.onDiscarded(`Reset to ${upstream}`);
      props.onClose();
    } catch (error) {
      const { text, detail } = gitErrorNotice(error, "Discard failed: ");
      props.onError(text, detail);
    } finally {
      discardingRef.current = false;
      setDiscarding(false);
      setConfirming(false);
    }
  };

  if (!open) return null;
  const left = files.filter((file) => !resolved.has(file)).length;
  const allResolved = files.length > 0 && left === 0;

  return (
    <Dialog
      role="alertdialog"
      // A press outside leaves the list up: it is the way back into an unfinished merge.
      keepOnOutsidePress
      onDismiss={discarding ? undefined : props.onClose}
      labelledBy="conflict-title"
      className="max-h-[80vh] w-[520px] max-w-[92vw]"
    >
        <div className="flex gap-3 px-5 pt-5 pb-3">
          <TriangleAlert size={20} className="mt-0.5 shrink-0 text-amber-500" aria-hidden />
          <div className="flex min-w-0 flex-1 flex-col gap-1">
            <h2 id="conflict-title" className="font-semibold">
              {files.length === 1 ? "1 file has conflicting changes" : `${files.length} files have conflicting changes`}
            </h2>
            <p className="text-zinc-600 dark:text-zinc-400">
              Open each file to pick which version to keep, merge by hand, or just take the cloud version for everything.
            </p>
          </div>
          <button type="button" aria-label="Close" disabled={discarding} onClick={props.onClose} className={`${closeButton} self-start`}>
            <X size={14} aria-hidden />
          </button>
        </div>
        <ul className="min-h-0 flex-1 overflow-y-auto border-y border-zinc-200 dark:border-zinc-800">
          {files.map((file, index) => {
            const done = resolved.has(file);
            return (
              <li key={file} className={`flex items-center gap-2 px-5 py-2 ${done ? "bg-emerald-50 dark:bg-emerald-950/30" : ""}`}>
                <FileText size={14} className={done ? "text-emerald-500" : "text-amber-500"} aria-hidden />
                <span className="min-w-0 flex-1 truncate font-mono text-xs" title={file}>
                  {file}
                </span>
                <button type="button" onClick={() => props.onResolveFile(file)} className={secondaryButton} {...(index === 0 ? SAFE_ACTION : {})}>
                  {done ? "Reopen" : "Resolve"}
                </button>
              </li>
            );
          })}
        </ul>
        <div className="flex items-center gap-2 px-5 py-3">
          {confirming ? (
            <>
              <TriangleAlert size={16} className="shrink-0 text-red-500" aria-hidden />
              <span className="flex-1 text-xs text-red-700 dark:text-red-300">
                This drops every local change since the cloud version. It can't be undone.
              </span>
              <button type="button" disabled={discarding} onClick={() => setConfirming(false)} className={secondaryButton}>
                Cancel
              </button>
              <button type="button" disabled={discarding} onClick={() => void discard()} className={dangerButton}>
                {discarding && <LoaderCircle size={14} className="animate-spin" aria-hidden />}
                Yes, discard everything
              </button>
            </>
          ) : (
            <>
              <button
                type="button"
                onClick={() => setConfirming(true)}
                className="inline-flex items-center gap-1.5 text-xs text-zinc-500 underline-offset-2 hover:text-red-600 hover:underline"
              >
                <Cloud size={14} aria-hidden />
                Discard all and use cloud
              </button>
              <span className="flex-1 text-right text-xs text-zinc-500">
                {allResolved ? "All resolved — close to finish" : `${left} left`}
              </span>
            </>
          )}
        </div>
    </Dialog>
  );
}
