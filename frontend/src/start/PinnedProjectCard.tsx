import { PinOff } from "lucide-react";
import type { RecentEntry } from "../native/types";
import { LoadingDots } from "./LoadingDots";
import type { StatusEntry } from "./projectStatus";
import { ProjectStatusLine } from "./ProjectStatusLine";

interface Props {
  entry: RecentEntry;
  status: StatusEntry | undefined;
  opening: boolean;
  onOpen: () => void;
  onUnpin: () => void;
}

export function PinnedProjectCard({ entry, status, opening, onOpen, onUnpin }: Props) {
  const name = entry.display_name;
  return (
    <li className="relative rounded-xl border border-zinc-200 bg-white hover:border-zinc-300 dark:border-zinc-800 dark:bg-zinc-900/60 dark:hover:border-zinc-700">
      <button type="button" onClick={onOpen} className="block w-full p-3 pr-9 text-left">
        <div className="flex items-center gap-2 text-sm font-medium">
          <span className="truncate" title={name}>
            {name}
          </span>
          {opening && <LoadingDots />}
        </div>
        <div className="truncate text-xs text-zinc-500 dark:text-zinc-400" title={entry.path}>
          {entry.path}
        </div>
        <div className="mt-1">
          <ProjectStatusLine status={status} />
        </div>
      </button>
      <button
        type="button"
        aria-label={`Unpin ${name}`}
        title="Unpin"
        onClick={onUnpin}
        className="absolute top-2 right-2 rounded p-1 text-zinc-400 hover:bg-zinc-100 hover:text-zinc-900 dark:hover:bg-zinc-800 dark:hover:text-zinc-100"
      >
        <PinOff size={14} aria-hidden />
      </button>
    </li>
  );
}
