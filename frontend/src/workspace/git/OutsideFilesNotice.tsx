import { TriangleAlert, X } from "lucide-react";
import { closeButton, code } from "./dialogStyles";
import type { PullIntent } from "./pullFlow";

interface Props {
  files: string[];
  intent: PullIntent;
  busy: boolean;
  onClose: () => void;
}

const SHOWN = 6;

export function OutsideFilesNotice({ files, intent, busy, onClose }: Props) {
  return (
    <div className="flex gap-3 px-5 pt-5 pb-3">
      <TriangleAlert size={20} className="mt-0.5 shrink-0 text-amber-500" aria-hidden />
      <div className="flex min-w-0 flex-1 flex-col gap-2">
        <h2 id="pull-title" className="font-semibold">
          Files outside your docs are in the way
        </h2>
        <p className="text-zinc-600 dark:text-zinc-400">
          These files aren't in <code className={code}>.project/docs/</code> — they look like code or config you're
          editing alongside the docs. We can't pull while they have uncommitted changes.
        </p>
        <ul className="max-h-28 overflow-y-auto rounded-md bg-zinc-100 px-2 py-1 font-mono text-xs dark:bg-zinc-800">
          {files.slice(0, SHOWN).map((file) => (
            <li key={file} className="truncate" title={file}>
              {file}
            </li>
          ))}
          {files.length > SHOWN && <li className="text-zinc-500">…and {files.length - SHOWN} more</li>}
        </ul>
        <p>Pick how you'd like to handle them:</p>
        <ul className="list-disc pl-5 [&>li+li]:mt-1 text-zinc-600 dark:text-zinc-400">
          <li>
            <strong>Set aside &amp; continue</strong> — we'll stash them,{" "}
            {intent === "publishAndPull" ? "publish your docs + pull cloud changes" : "pull cloud changes"}, then put them
            back where you left them.
          </li>
          <li>
            <strong>Include &amp; publish</strong> — add them to the publish commit. Only do this if you actually meant to
            publish them.
          </li>
        </ul>
      </div>
      <button type="button" aria-label="Close" disabled={busy} onClick={onClose} className={`${closeButton} self-start`}>
        <X size={14} aria-hidden />
      </button>
    </div>
  );
}
