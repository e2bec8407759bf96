import { ArrowLeft } from "lucide-react";
import { useEffect } from "react";
import { afterTwoFrames } from "../shell/afterFrames";
import { startWindowDrag } from "../shell/dragRegion";
import { ThemeToggle } from "../theme/ThemeToggle";
import type { WorkspaceProps } from "./workspaceProps";

/**
 * Stands in for the project workspace (page tree, reading view, editors), which is not built yet.
 * It has no pages and no menu actions, so it reports no title and fills no actions.
 */
export function WorkspacePlaceholder({ project, onLeave, onFirstPaint }: WorkspaceProps) {
  useEffect(() => afterTwoFrames(onFirstPaint), [onFirstPaint]);
  return (
    <div className="flex h-full flex-col">
      <header
        onMouseDown={startWindowDrag}
        className="flex h-11 shrink-0 items-center gap-3 border-b border-zinc-200 pr-3 select-none dark:border-zinc-800"
      >
        <div className="w-[var(--traffic-light-w)] shrink-0" />
        <button
          type="button"
          onClick={onLeave}
          className="inline-flex items-center gap-1 rounded-md px-2 py-1 text-sm text-zinc-600 hover:bg-zinc-200/70 dark:text-zinc-300 dark:hover:bg-zinc-800"
        >
          <ArrowLeft size={14} aria-hidden />
          Projects
        </button>
        <span className="flex-1 truncate text-sm font-medium">{project.display_name}</span>
        <ThemeToggle />
      </header>
      <main className="flex flex-1 flex-col items-center justify-center gap-1 p-6 text-center">
        <h1 className="text-lg font-semibold">{project.display_name}</h1>
        <p className="font-mono text-xs text-zinc-500 dark:text-zinc-400">{project.root}</p>
        <p className="mt-4 text-sm text-zinc-500 dark:text-zinc-400">
          The project workspace is not available in this build yet.
        </p>
      </main>
    </div>
  );
}
