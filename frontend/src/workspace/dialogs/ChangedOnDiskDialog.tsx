import { useEffect, useRef } from "react";
import type { DiskConflictPrompt } from "../store";
import { BUTTON_DANGER, BUTTON_PLAIN, Modal } from "./Modal";

interface Props {
  conflict: DiskConflictPrompt;
  onAnswer: (overwrite: boolean) => void;
}

/** A save found its file changed since the draft began: overwrite it, or keep the draft. */
export function ChangedOnDiskDialog({ conflict, onAnswer }: Props) {
  const cancelButton = useRef<HTMLButtonElement>(null);
  useEffect(() => cancelButton.current?.focus(), []);
  return (
    <Modal title="File changed on disk" onClose={() => onAnswer(false)}>
      <p className="break-words text-zinc-600 dark:text-zinc-300">{conflict.message}</p>
      <div className="mt-5 flex justify-end gap-2">
        <button ref={cancelButton} type="button" className={BUTTON_PLAIN} onClick={() => onAnswer(false)}>
          Cancel
        </button>
        <button type="button" className={BUTTON_DANGER} onClick={() => onAnswer(true)}>
          Overwrite
        </button>
      </div>
    </Modal>
  );
}
