import { useEffect, useRef, useState } from "react";
import type { GitStatusEntry } from "../../native/types";
import { errorText } from "../../shared/errorText";
import { SAFE_ACTION } from "../../ui/Dialog";
import { BUTTON_DANGER, BUTTON_PLAIN, Modal } from "../dialogs";
import { deleteUndoText, RECOVERABLE_TEXT, type HistoryCheck } from "./deleteUndo";

interface Props {
  title: string;
  relPath: string;
  isDir: boolean;
  hasChildren: boolean;
  /** Asked once: what the delete takes that git's history does not hold. */
  uncommittedFiles: () => Promise<GitStatusEntry[]>;
  /** Unsaved drafts of this page and the pages below it, which the delete discards. */
  draftCount: number;
  onDelete: () => Promise<void>;
  onClose: () => void;
}

export function DeletePageDialog({ title, relPath, isDir, hasChildren, uncommittedFiles, draftCount, onDelete, onClose }: Props) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [history, setHistory] = useState<HistoryCheck>({ state: "checking" });
  const confirm = useRef<() => void>(() => {});
  const checkHistory = useRef(uncommittedFiles);

  useEffect(() => {
    let current = true;
    checkHistory.current().then(
      (uncommitted) => current && setHistory({ state: "known", uncommitted }),
      // No promise of history then; git's reason shows under the sentence.
      (failure: unknown) => current && setHistory({ state: "failed", reason: errorText(failure) }),
    );
    return () => {
      current = false;
    };
  }, []);

  const undoText = deleteUndoText(relPath, isDir, history);
  // Confirmed only once the dialog has said whether the delete can be undone.
  const checking = undoText === null;

  confirm.current = () => {
    if (busy || checking) return;
    setBusy(true);
    setError(null);
    onDelete().then(onClose, (failure: unknown) => {
      setError(errorText(failure));
      setBusy(false);
    });
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Enter") return;
      // Enter on a focused button presses that button: the dialog opens on Cancel, and a ring
      // drawn round Cancel must not delete the page.
      if (event.target instanceof HTMLButtonElement) return;
      event.preventDefault();
      confirm.current();
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  return (
    <Modal title="Delete this page?" onClose={onClose} busy={busy}>
      <p className="-mt-2 mb-4 font-mono text-xs break-all text-zinc-500 dark:text-zinc-400">{relPath}</p>
      <div className="flex flex-col gap-2 text-zinc-600 dark:text-zinc-300">
        <p>
          <span className="font-medium text-zinc-900 dark:text-zinc-100">{title}</span> will be removed from disk.
        </p>
        {hasChildren && <p>This page has nested subpages — they will be deleted too.</p>}
        {draftCount > 0 && (
          <p className="text-amber-700 dark:text-amber-400">
            {draftCount === 1 ? "1 unsaved page" : `${draftCount} unsaved pages`} will be discarded.
          </p>
        )}
        {checking ? (
          <p className="text-zinc-500 dark:text-zinc-400">Checking what git's history holds…</p>
        ) : undoText === RECOVERABLE_TEXT ? (
          <p>{undoText}</p>
        ) : (
          <p className="font-medium text-red-700 dark:text-red-400">{undoText}</p>
        )}
        {history.state === "failed" && (
          <p className="font-mono text-xs break-words text-zinc-500 dark:text-zinc-400">{history.reason}</p>
        )}
      </div>
      {error && <p className="mt-3 text-sm break-words text-red-600 dark:text-red-400">{error}</p>}
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" className={BUTTON_PLAIN} disabled={busy} onClick={onClose} {...SAFE_ACTION}>
          Cancel
        </button>
        <button type="button" className={BUTTON_DANGER} disabled={busy || checking} onClick={() => confirm.current()}>
          {busy ? "Deleting…" : "Delete"}
        </button>
      </div>
    </Modal>
  );
}
