import { ArchiveRestore, LoaderCircle } from "lucide-react";
import { useRef, useState } from "react";
import type { HeldStash } from "../../native/types";
import { Dialog, SAFE_ACTION } from "../../ui/Dialog";
import { primaryButton, secondaryButton } from "./dialogStyles";

export interface HeldStashDialogProps {
  held: HeldStash;
  /** Applies the stash and drops it; ends when that is done, however it went. */
  onGiveBack: () => Promise<void>;
  /** Leaves the files in the stash (the toast then says where). */
  onKeep: () => void;
}

const SHOWN = 6;

/**
 * Files an earlier sync set aside and never gave back (the program ended in between, or they
 * could not be put back then): offered back when the project opens.
 */
export function HeldStashDialog({ held, onGiveBack, onKeep }: HeldStashDialogProps) {
  const [working, setWorking] = useState(false);
  const workingRef = useRef(false);

  const giveBack = async () => {
    if (workingRef.current) return;
    workingRef.current = true;
    setWorking(true);
    try {
      await onGiveBack();
    } finally {
      workingRef.current = false;
      setWorking(false);
    }
  };

  const more = held.files.length - SHOWN;
  return (
    // It asks for a choice: no press outside and no Escape dismisses it.
    <Dialog role="alertdialog" keepOnOutsidePress labelledBy="held-stash-title" className="w-[480px] max-w-[92vw]">
      <div className="flex gap-3 px-5 pt-5 pb-3">
        <ArchiveRestore size={20} className="mt-0.5 shrink-0 text-sky-600 dark:text-sky-400" aria-hidden />
        <div className="flex min-w-0 flex-1 flex-col gap-2">
          <h2 id="held-stash-title" className="font-semibold">
            Files set aside for a sync are still in git's stash
          </h2>
          <p className="text-zinc-600 dark:text-zinc-400">
            An earlier sync set {held.files.length === 1 ? "this file" : "these files"} aside and did not put{" "}
            {held.files.length === 1 ? "it" : "them"} back:
          </p>
          {held.files.length > 0 && (
            <ul className="max-h-28 overflow-y-auto rounded-md bg-zinc-100 px-2 py-1 font-mono text-xs dark:bg-zinc-800">
              {held.files.slice(0, SHOWN).map((file) => (
                <li key={file} className="truncate" title={file}>
                  {file}
                </li>
              ))}
              {more > 0 && <li className="text-zinc-500">…and {more} more</li>}
            </ul>
          )}
        </div>
      </div>
      <div className="flex items-center justify-end gap-2 border-t border-zinc-200 px-5 py-3 dark:border-zinc-800">
        <button type="button" disabled={working} onClick={onKeep} className={secondaryButton} {...SAFE_ACTION}>
          Leave in stash
        </button>
        <button type="button" disabled={working} onClick={() => void giveBack()} className={primaryButton}>
          {working && <LoaderCircle size={14} className="animate-spin" aria-hidden />}
          Put them back
        </button>
      </div>
    </Dialog>
  );
}
