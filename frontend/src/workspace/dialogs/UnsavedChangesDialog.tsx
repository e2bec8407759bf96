import { useEffect, useRef } from "react";
import type { UnsavedPrompt } from "../store";
import { BUTTON_PLAIN, BUTTON_PRIMARY, KeyHint, Modal } from "./Modal";
import { keyHint } from "../../shared/keyHints";

interface Props {
  prompt: UnsavedPrompt;
  onSave: () => void;
  onDontSave: () => void;
  onCancel: () => void;
}

export function UnsavedChangesDialog({ prompt, onSave, onDontSave, onCancel }: Props) {
  const saveButton = useRef<HTMLButtonElement>(null);
  const actions = useRef({ onSave, onDontSave, onCancel });
  actions.current = { onSave, onDontSave, onCancel };

  useEffect(() => saveButton.current?.focus(), []);

  useEffect(() => {
    // The prompt owns the keys while it is open; the workspace's own shortcuts stand aside.
    const onKey = (event: KeyboardEvent) => {
      const command = event.metaKey || event.ctrlKey;
      const key = event.key.toLowerCase();
      if (event.key === "Escape") actions.current.onCancel();
      else if (command && key === "s") actions.current.onSave();
      else if (command && key === "d") actions.current.onDontSave();
      else return;
      event.preventDefault();
      event.stopImmediatePropagation();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);

  return (
    <Modal title="You have unsaved changes" onClose={onCancel} closeOnEscape={false}>
      <p className="text-zinc-600 dark:text-zinc-300">
        {prompt.message} Save before you {prompt.destination}?
      </p>
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" className={BUTTON_PLAIN} onClick={onDontSave}>
          Don&apos;t Save <KeyHint>{keyHint("D")}</KeyHint>
        </button>
        <button type="button" className={BUTTON_PLAIN} onClick={onCancel}>
          Cancel <KeyHint>Esc</KeyHint>
        </button>
        <button ref={saveButton} type="button" className={BUTTON_PRIMARY} onClick={onSave}>
          Save <KeyHint>{keyHint("S")}</KeyHint>
        </button>
      </div>
    </Modal>
  );
}
