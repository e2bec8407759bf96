import { Suspense, useCallback, useEffect, useRef } from "react";
import { afterTwoFrames } from "../shell/afterFrames";
import { restoreScroll, type ScrollRestore } from "./scrollRestore";
import { countConflictRegions, MergeBanner } from "./git";
import { PageDrawn } from "./PageDrawn";
import { PageView } from "./PageView";
import {
  currentEntry,
  displayedText,
  type ProjectStore,
  savedTextOfSelected,
  shallowEqual,
  useWorkspaceSlice,
  type WorkspaceState,
} from "./store";

interface Props {
  store: ProjectStore;
  /** The scroll container, for the headings panel. */
  onScrollContainer: (element: HTMLElement | null) => void;
  /** The first page view has drawn (the window shows itself then). */
  onPageDrawn: () => void;
}

function columnSlice(s: WorkspaceState) {
  return {
    hasEntry: currentEntry(s) !== null,
    textArrived: savedTextOfSelected(s) !== null,
    loading: s.loading,
    readId: s.saved?.state === "loading" ? null : (s.saved?.readId ?? null),
  };
}

function bannerSlice(s: WorkspaceState) {
  const files = s.merge.conflictingFiles;
  const entry = currentEntry(s);
  const conflicting = entry !== null && files.includes(entry.rel_path);
  // Counted in the text on screen in every mode: a count the rich editor reported earlier would
  // be stale in the Markdown editor or the reading view, and the text is what gets staged.
  const text = conflicting ? displayedText(s) : null;
  return {
    total: files.length,
    resolvedCount: s.merge.resolved.length,
    currentIsConflicting: conflicting,
    openRegions: text !== null ? countConflictRegions(text) : 0,
  };
}

function MergeBannerSlot({ store }: { store: ProjectStore }) {
  const banner = useWorkspaceSlice(store, bannerSlice, shallowEqual);
  if (banner.total === 0) return null;
  return (
    <MergeBanner
      {...banner}
      onOpenList={() => store.git.openConflictList()}
      onMarkResolved={() => void store.git.markCurrentResolved()}
    />
  );
}

export function MiddleColumn({ store, onScrollContainer, onPageDrawn }: Props) {
  const scroller = useRef<HTMLElement | null>(null);
  const restoring = useRef<ScrollRestore | null>(null);
  const { hasEntry, textArrived, loading, readId } = useWorkspaceSlice(store, columnSlice, shallowEqual);

  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const onScroll = () => {
      // Putting the offset back scrolls too; that is not the reader's position yet.
      if (restoring.current?.pending()) return;
      const selected = store.getSnapshot().selected;
      if (selected !== null) store.rememberScroll(selected, element.scrollTop);
    };
    element.addEventListener("scroll", onScroll, { passive: true });
    return () => element.removeEventListener("scroll", onScroll);
  }, [store]);

  useEffect(() => {
    const path = store.getSnapshot().selected;
    if (readId === null || path === null) return;
    const cancelFrames = afterTwoFrames(() => {
      if (scroller.current) restoring.current = restoreScroll(scroller.current, store.scrollOffset(path));
    });
    return () => {
      cancelFrames();
      restoring.current?.cancel();
      restoring.current = null;
    };
  }, [readId, store]);

  const setScroller = useCallback(
    (element: HTMLElement | null) => {
      scroller.current = element;
      onScrollContainer(element);
    },
    [onScrollContainer],
  );

  return (
    <main
      ref={setScroller}
      data-testid="page-column"
      // A press on the page puts away a folded panel that was opened over it.
      onMouseDown={() => {
        const { sidebarOver, rightPanelOver } = store.getSnapshot();
        if (sidebarOver || rightPanelOver) store.closeOverlays();
      }}
      className="relative min-w-0 flex-1 overflow-y-auto"
    >
      <MergeBannerSlot store={store} />
      {hasEntry ? (
        textArrived ? (
          <Suspense fallback={null}>
            <PageView store={store} />
            <PageDrawn container={() => scroller.current} onDrawn={onPageDrawn} />
          </Suspense>
        ) : null
      ) : loading ? null : (
        <p className="p-10 text-center text-sm text-zinc-500 dark:text-zinc-400">Pick a doc on the left.</p>
      )}
    </main>
  );
}
