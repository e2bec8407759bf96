import { Cloud, LoaderCircle } from "lucide-react";

export type FolderSource = "folder" | "clone";

export interface InitPromptState {
  root: string;
  displayName: string;
  source: FolderSource;
}

interface Props {
  prompt: InitPromptState;
  busy: boolean;
  onInit: () => void;
  onDismiss: () => void;
}

const code = "rounded bg-zinc-100 px-1 font-mono text-[0.9em] dark:bg-zinc-800";

export function InitPrompt({ prompt, busy, onInit, onDismiss }: Props) {
  return (
    <section className="flex gap-3 rounded-xl border border-sky-200 bg-sky-50 p-4 text-sm dark:border-sky-900 dark:bg-sky-950/40">
      <Cloud size={18} className="mt-0.5 shrink-0 text-sky-600 dark:text-sky-400" aria-hidden />
      <div className="min-w-0 flex-1">
        <p>
          {prompt.source === "clone" ? "Cloned" : "Opened"}{" "}
          <span className="font-mono">{prompt.displayName}</span>, but there's no docs yet.
        </p>
        <p className="mt-1 text-zinc-600 dark:text-zinc-400">
          We can create <code className={code}>.project/docs/</code> with an empty{" "}
          <code className={code}>index.md</code> so you can start writing right away.
        </p>
        <div className="mt-3 flex gap-2">
          <button
            type="button"
            onClick={onInit}
            disabled={busy}
            className="inline-flex items-center gap-1.5 rounded-md bg-sky-600 px-3 py-1.5 font-medium text-white hover:bg-sky-500 disabled:opacity-60"
          >
            {busy && <LoaderCircle size={14} className="animate-spin" aria-hidden />}
            Initialize docs
          </button>
          <button
            type="button"
            onClick={onDismiss}
            disabled={busy}
            className="rounded-md px-3 py-1.5 text-zinc-600 hover:bg-zinc-200/70 disabled:opacity-60 dark:text-zinc-300 dark:hover:bg-zinc-800"
          >
            Not now
          </button>
        </div>
      </div>
    </section>
  );
}
