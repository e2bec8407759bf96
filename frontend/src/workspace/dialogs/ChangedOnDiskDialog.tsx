import { useEffect, useRef } from "react";
import type { DiskConflictPrompt } from "../store";
import { BUTTON_DANGER, BUTTON_PLAIN, BUTTON_PRIMARY, Modal } from "./Modal";

interface Props {
  conflict: DiskConflictPrompt;
  onAnswer: (overwrite: boolean) => void;
}

/**
 * A save found its file changed since the draft began (overwrite it, or keep the draft), or
 * deleted (write the draft back as the page, or keep the draft): either way nothing is lost.
 */
export function ChangedOnDiskDialog({ conflict, onAnswer }: Props) {
  const cancelButton = useRef<HTMLButtonElement>(null);
  useEffect(() => cancelButton.current?.focus(), []);
  const { deleted } = conflict;
  return (
    <Modal title={deleted ? "File deleted on disk" : "File changed on disk"} onClose={() => onAnswer(false)}>
      <p className="break-words text-zinc-600 dark:text-zinc-300">{conflict.message}</p>
      {deleted && (
        <p className="mt-2 text-zinc-600 dark:text-zinc-300">
          Write your draft back as this page, or cancel to keep it as an unsaved draft.
        </p>
      )}
      <div className="mt-5 flex justify-end gap-2">
        <button ref={cancelButton} type="button" className={BUTTON_PLAIN} onClick={() => onAnswer(false)}>
          Cancel
        </button>
        <button type="button" className={deleted ? BUTTON_PRIMARY : BUTTON_DANGER} onClick={() => onAnswer(true)}>
          {deleted ? "Write back" : "Overwrite"}
        </button>
      </div>
    </Modal>
  );
}
