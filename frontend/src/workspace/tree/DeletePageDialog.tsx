import { useEffect, useRef, useState } from "react";
import { errorText } from "../../shared/errorText";
import { SAFE_ACTION } from "../../ui/Dialog";
import { BUTTON_DANGER, BUTTON_PLAIN, Modal } from "../dialogs";

interface Props {
  title: string;
  relPath: string;
  hasChildren: boolean;
  /** Unsaved drafts of this page and the pages below it, which the delete discards. */
  draftCount: number;
  onDelete: () => Promise<void>;
  onClose: () => void;
}

export function DeletePageDialog({ title, relPath, hasChildren, draftCount, onDelete, onClose }: Props) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const confirm = useRef<() => void>(() => {});

  confirm.current = () => {
    if (busy) return;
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
        <p>If your project is under git, the deletion is recoverable from history. Otherwise this is permanent.</p>
      </div>
      {error && <p className="mt-3 text-sm break-words text-red-600 dark:text-red-400">{error}</p>}
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" className={BUTTON_PLAIN} disabled={busy} onClick={onClose} {...SAFE_ACTION}>
          Cancel
        </button>
        <button type="button" className={BUTTON_DANGER} disabled={busy} onClick={() => confirm.current()}>
          {busy ? "Deleting…" : "Delete"}
        </button>
      </div>
    </Modal>
  );
}
