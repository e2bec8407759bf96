import { useEffect, useRef, useState } from "react";
import { errorText } from "../../shared/errorText";
import { BUTTON_PLAIN, BUTTON_PRIMARY, Modal } from "../dialogs";
import { previewSlug } from "./slugPreview";

interface Props {
  /** "Top level", or the title of the folder or page the new page goes into. */
  label: string;
  onCreate: (title: string) => Promise<unknown>;
  onClose: () => void;
}

export function NewPageDialog({ label, onCreate, onClose }: Props) {
  const [title, setTitle] = useState("");
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const frame = requestAnimationFrame(() => field.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, []);

  const submit = async () => {
    const trimmed = title.trim();
    if (trimmed === "") {
      field.current?.focus();
      return;
    }
    if (busy) return;
    setBusy(true);
    setError(null);
    try {
      await onCreate(trimmed);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };

  return (
    <Modal title="New page" onClose={onClose} busy={busy}>
      <p className="-mt-2 mb-4 text-xs text-zinc-500 dark:text-zinc-400">
        Inside <span className="font-mono">{label}</span>
      </p>
      <form
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <label className="block text-xs font-medium text-zinc-600 dark:text-zinc-300">
          Page title
          <input
            ref={field}
            value={title}
            onChange={(event) => setTitle(event.target.value)}
            placeholder="Getting started"
            className="mt-1 block w-full rounded-md border border-zinc-300 bg-transparent px-2.5 py-1.5 text-sm outline-none focus:border-sky-500 dark:border-zinc-700"
          />
        </label>
        <p className="mt-2 text-xs text-zinc-500 dark:text-zinc-400">
          The on-disk name will be slugified and prefixed with the next available <span className="font-mono">NN-</span>{" "}
          ordering number (e.g. <span className="font-mono">03-{previewSlug(title)}.md</span>).
        </p>
        {error && <p className="mt-3 text-sm break-words text-red-600 dark:text-red-400">{error}</p>}
        <div className="mt-5 flex justify-end gap-2">
          <button type="button" className={BUTTON_PLAIN} disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className={BUTTON_PRIMARY} disabled={busy || title.trim() === ""}>
            {busy ? "Creating…" : "Create"}
          </button>
        </div>
      </form>
    </Modal>
  );
}
