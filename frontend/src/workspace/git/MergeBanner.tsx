import type { MergeState } from "../store/workspaceState";

export interface MergeBannerProps {
  merge: MergeState;
  /** The current page's path, when it is one of the conflicting files it can be marked resolved. */
  currentPath: string | null;
  onOpenConflictList: () => void;
  onMarkResolved: () => void;
}

/** The bar above the page while a merge is in progress; it comes with the git views. */
export function MergeBanner(_props: MergeBannerProps) {
  return null;
}
