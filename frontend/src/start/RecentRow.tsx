import { Pin } from "lucide-react";
import type { RecentEntry } from "../native/types";
import { LoadingDots } from "./LoadingDots";
import type { StatusEntry } from "./projectStatus";
import { ProjectStatusLine } from "./ProjectStatusLine";

interface Props {
  entry: RecentEntry;
  status: StatusEntry | undefined;
  opening: boolean;
  onOpen: () => void;
  onTogglePin: () => void;
  onRemove: () => void;
}

export function RecentRow({ entry, status, opening, onOpen, onTogglePin, onRemove }: Props) {
  const name = entry.display_name;
  return (
    <li className="group flex items-center gap-2 rounded-lg px-3 py-2 hover:bg-zinc-100 dark:hover:bg-zinc-900">
      <button type="button" onClick={onOpen} className="min-w-0 flex-1 text-left">
        <div className="flex items-center gap-2 text-sm font-medium">
          <span className="truncate" title={name}>
            {name}
          </span>
          {opening && <LoadingDots />}
        </div>
        <div className="truncate text-xs text-zinc-500 dark:text-zinc-400" title={entry.path}>
          {entry.path}
        </div>
        <ProjectStatusLine status={status} />
      </button>
      <div className="flex shrink-0 items-center gap-1 opacity-0 group-focus-within:opacity-100 group-hover:opacity-100">
        <button
          type="button"
          aria-label={`Pin ${name}`}
          title="Pin to top"
          onClick={onTogglePin}
          className="rounded p-1.5 text-zinc-500 hover:bg-zinc-200 hover:text-zinc-900 dark:text-zinc-400 dark:hover:bg-zinc-800 dark:hover:text-zinc-100"
        >
          <Pin size={14} aria-hidden />
        </button>
        <button
          type="button"
          aria-label={`Remove ${name} from recent`}
          onClick={onRemove}
          className="rounded px-2 py-1 text-xs text-zinc-500 hover:bg-zinc-200 hover:text-zinc-900 dark:text-zinc-400 dark:hover:bg-zinc-800 dark:hover:text-zinc-100"
        >
          Remove
        </button>
      </div>
    </li>
  );
}
