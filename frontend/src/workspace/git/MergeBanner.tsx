import { GitMerge } from "lucide-react";
import { plural } from "./listText";

export interface MergeBannerProps {
  total: number;
  resolvedCount: number;
  /** The current page is one of the conflicting files. */
  currentIsConflicting: boolean;
  /** Conflict regions left in the text shown for the current page. */
  openRegions: number;
  onOpenList: () => void;
  onMarkResolved: () => void;
}

export function MergeBanner(props: MergeBannerProps) {
  const left = props.total - props.resolvedCount;
  const blocked = props.openRegions > 0;
  return (
    <div
      role="region"
      aria-label="Merge in progress"
      className="sticky top-0 z-10 flex items-center gap-2 border-b border-amber-300 bg-amber-50 px-4 py-1.5 text-sm text-amber-900 dark:border-amber-800 dark:bg-amber-950/60 dark:text-amber-100"
    >
      <GitMerge size={14} aria-hidden />
      <span>Merge in progress —</span>
      <button type="button" onClick={props.onOpenList} className="font-medium underline underline-offset-2">
        {left} of {props.total} files left
      </button>
      <span className="flex-1" />
      {props.currentIsConflicting && (
        <button
          type="button"
          disabled={blocked}
          title={blocked ? `Resolve ${props.openRegions} conflict${plural(props.openRegions)} above first` : "Mark this file resolved"}
          onClick={props.onMarkResolved}
          className="rounded-md bg-amber-600 px-2.5 py-1 text-xs font-medium text-white hover:bg-amber-500 disabled:cursor-not-allowed disabled:opacity-50"
        >
          {blocked ? `${props.openRegions} left` : "Mark file resolved"}
        </button>
      )}
    </div>
  );
}
