import { useMemo } from "react";
import type { GitSync, GitSyncSnapshot } from "../store/gitSync";
import { countConflictRegions } from "./conflictMarkers";
import { MergeBanner } from "./MergeBanner";

interface Props {
  sync: GitSync;
  snapshot: GitSyncSnapshot;
  currentPath: string | null;
  /** The text on screen for the current page: its draft, else its saved text. */
  displayedText: string;
}

/** The merge banner while a merge is in progress, counting the regions of the text shown. */
export function MergeBannerSlot({ sync, snapshot, currentPath, displayedText }: Props) {
  const openRegions = useMemo(() => countConflictRegions(displayedText), [displayedText]);
  if (snapshot.conflictingFiles.length === 0) return null;
  return (
    <MergeBanner
      total={snapshot.conflictingFiles.length}
      resolvedCount={snapshot.conflictingFiles.filter((file) => snapshot.resolved.has(file)).length}
      currentIsConflicting={currentPath !== null && snapshot.conflictingFiles.includes(currentPath)}
      openRegions={openRegions}
      resolving={snapshot.resolving}
      onOpenList={sync.openConflictList}
      onMarkResolved={() => void sync.markCurrentResolved()}
    />
  );
}
