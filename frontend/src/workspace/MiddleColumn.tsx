import { Suspense, useEffect, useRef } from "react";
import { afterTwoFrames } from "../shell/afterFrames";
import { countConflictRegions } from "./git/conflictMarkers";
import { MergeBanner } from "./git/MergeBanner";
import { LazyDocViewer, LazyMarkdownEditor, LazyRichEditor } from "./lazyViews";
import { parseFrontMatter } from "./pageText/frontMatter";
import { currentEntry, displayedText, hasDraft, isEditable, pagerNeighbours } from "./store/derived";
import type { ProjectStore } from "./store/projectStore";
import type { WorkspaceState } from "./store/workspaceState";

interface Props {
  state: WorkspaceState;
  store: ProjectStore;
  /** The scroll container, for the headings panel. */
  onScrollContainer: (element: HTMLElement | null) => void;
}

export function MiddleColumn({ state, store, onScrollContainer }: Props) {
  const scroller = useRef<HTMLElement | null>(null);
  const selected = useRef(state.selected);
  selected.current = state.selected;
  const entry = currentEntry(state);
  const text = displayedText(state);
  const readId = state.saved?.state === "loading" ? null : (state.saved?.readId ?? null);
  const git = state.merge;
  const conflicting = entry !== null && git.conflictingFiles.includes(entry.rel_path);
  // Counted in the text on screen in every mode: a count the rich editor reported earlier would
  // be stale in the Markdown editor or the reading view, and the text is what gets staged.
  const openRegions = conflicting && text !== null ? countConflictRegions(text) : 0;

  useEffect(() => {
    const element = scroller.current;
    if (!element) return;
    const onScroll = () => {
      if (selected.current !== null) store.rememberScroll(selected.current, element.scrollTop);
    };
    element.addEventListener("scroll", onScroll, { passive: true });
    return () => element.removeEventListener("scroll", onScroll);
  }, [store]);

  useEffect(() => {
    const path = selected.current;
    if (readId === null || path === null) return;
    return afterTwoFrames(() => {
      if (scroller.current) scroller.current.scrollTop = store.scrollOffset(path);
    });
  }, [readId, store]);

  return (
    <main
      ref={(element) => {
        scroller.current = element;
        onScrollContainer(element);
      }}
      className="relative min-w-0 flex-1 overflow-y-auto"
    >
      {git.conflictingFiles.length > 0 && (
        <MergeBanner
          total={git.conflictingFiles.length}
          resolvedCount={git.resolved.length}
          currentIsConflicting={conflicting}
          openRegions={openRegions}
          onOpenList={() => store.git.openConflictList()}
          onMarkResolved={() => void store.git.markCurrentResolved()}
        />
      )}
      {entry ? (
        text === null ? null : (
          <Suspense fallback={null}>
            <PageView state={state} store={store} text={text} />
          </Suspense>
        )
      ) : state.loading ? null : (
        <p className="p-10 text-center text-sm text-zinc-500 dark:text-zinc-400">Pick a doc on the left.</p>
      )}
    </main>
  );
}

function PageView({ state, store, text }: { state: WorkspaceState; store: ProjectStore; text: string }) {
  const entry = currentEntry(state)!;
  const key = `${entry.rel_path}#${state.saved?.readId ?? 0}`;
  if (state.editMode && isEditable(state)) {
    if (state.flavour === "markdown") {
      return <LazyMarkdownEditor key={key} text={text} onChange={(next) => store.changeText(next)} onSave={() => void store.save()} />;
    }
    const { fields, body } = parseFrontMatter(text);
    return (
      <LazyRichEditor
        // A re-read of the same page reaches the editor as a new body; remounting on it would
        // lose the cursor and the undo history after every save. Another page gets a new
        // editor, so undo never reaches into the page before.
        key={entry.rel_path}
        projectRoot={state.project.root}
        pagePath={entry.rel_path}
        body={body}
        banner={fields.banner ?? null}
        bannerPosition={fields.bannerPosition ?? null}
        docs={state.docs}
        onChange={(next) => store.changeBody(next)}
        onSave={() => void store.save()}
        onConflictCount={(count) => store.setOpenConflictBlocks(count)}
        onError={(message) => store.showToast(message, "error")}
      />
    );
  }
  // Reading mode, and a page that could not be read (its failure text is never editable).
  const { previous, next } = pagerNeighbours(state);
  return (
    <LazyDocViewer
      projectRoot={state.project.root}
      relPath={entry.rel_path}
      title={entry.title}
      text={text}
      hasDraft={hasDraft(state)}
      previous={previous}
      next={next}
      onNavigate={(path) => store.select(path)}
      importResolver={store.getImportResolver()}
      conflicted={state.merge.conflictingFiles.includes(entry.rel_path)}
    />
  );
}
