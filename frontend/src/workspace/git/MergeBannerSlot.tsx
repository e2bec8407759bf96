import { useMemo } from "react";
import type { GitMergeFields, GitSync } from "../store/gitSync";
import { countConflictRegions } from "./conflictMarkers";
import { MergeBanner } from "./MergeBanner";

interface Props {
  sync: GitSync;
  merge: GitMergeFields;
  currentPath: string | null;
  /** The text on screen for the current page: its draft, else its saved text. */
  displayedText: string;
}

/** The merge banner while a merge is in progress, counting the regions of the text shown. */
export function MergeBannerSlot({ sync, merge, currentPath, displayedText }: Props) {
  const openRegions = useMemo(() => countConflictRegions(displayedText), [displayedText]);
  if (merge.conflictingFiles.length === 0) return null;
  return (
    <MergeBanner
      total={merge.conflictingFiles.length}
      resolvedCount={merge.conflictingFiles.filter((file) => merge.resolved.includes(file)).length}
      currentIsConflicting={currentPath !== null && merge.conflictingFiles.includes(currentPath)}
      openRegions={openRegions}
      onOpenList={sync.openConflictList}
      onMarkResolved={() => void sync.markCurrentResolved()}
    />
  );
}
