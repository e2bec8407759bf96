// The selected page in the middle column: an editor in edit mode, else the reading view. Each
// of the three follows the page's text on its own, so a key press renders the editor and no
// more of the window.
import { useCallback, useMemo } from "react";
import { LazyDocViewer, LazyMarkdownEditor, LazyRichEditor } from "./lazyViews";
import { parseFrontMatter } from "./pageText";
import {
  currentEntry,
  displayedText,
  hasDraft,
  isEditable,
  pagerNeighbours,
  type ProjectStore,
  shallowEqual,
  useWorkspaceSlice,
  type WorkspaceState,
} from "./store";

type Mode = "markdown" | "rich" | "reading";

function modeSlice(s: WorkspaceState) {
  const entry = currentEntry(s);
  if (!entry) return null;
  // A page that could not be read shows in the reading view: its failure text is never editable.
  const mode: Mode = s.editMode && isEditable(s) ? s.flavour : "reading";
  return { relPath: entry.rel_path, readId: s.saved?.readId ?? 0, mode };
}

function useEditorActions(store: ProjectStore) {
  return useMemo(
    () => ({
      changeText: (next: string) => store.changeText(next),
      changeBody: (next: string) => store.changeBody(next),
      save: () => void store.save(),
      conflictCount: (count: number) => store.setOpenConflictBlocks(count),
      error: (message: string) => store.showToast(message, "error"),
      navigate: (path: string) => store.select(path),
    }),
    [store],
  );
}

function MarkdownEditorSlot({ store, path }: { store: ProjectStore; path: string }) {
  const text = useWorkspaceSlice(store, displayedText);
  const draft = useWorkspaceSlice(store, hasDraft);
  const actions = useEditorActions(store);
  // The editor's text belongs to the page it was made for, whatever is selected when it arrives.
  const changeText = useCallback((next: string) => store.changeText(next, path), [store, path]);
  const lendFlush = useCallback((flush: (() => void) | null) => store.setPendingEdits(flush), [store]);
  if (text === null) return null;
  return <LazyMarkdownEditor text={text} hasDraft={draft} onChange={changeText} onSave={actions.save} onFlushReady={lendFlush} />;
}

function richSlice(s: WorkspaceState) {
  const text = displayedText(s);
  const entry = currentEntry(s);
  if (text === null || !entry) return null;
  const { fields, body } = parseFrontMatter(text);
  return { pagePath: entry.rel_path, body, banner: fields.banner ?? null, bannerPosition: fields.bannerPosition ?? null, docs: s.docs };
}

function RichEditorSlot({ store }: { store: ProjectStore }) {
  const page = useWorkspaceSlice(store, richSlice, shallowEqual);
  const draft = useWorkspaceSlice(store, hasDraft);
  const actions = useEditorActions(store);
  const lendFlush = useCallback((flush: (() => void) | null) => store.setPendingEdits(flush), [store]);
  if (page === null) return null;
  return (
    <LazyRichEditor
      projectRoot={store.root}
      {...page}
      hasDraft={draft}
      onFlushReady={lendFlush}
      onChange={actions.changeBody}
      onSave={actions.save}
      onConflictCount={actions.conflictCount}
      onError={actions.error}
    />
  );
}

function readingSlice(s: WorkspaceState) {
  const text = displayedText(s);
  const entry = currentEntry(s);
  if (text === null || !entry) return null;
  const { previous, next } = pagerNeighbours(s);
  const conflicted = s.merge.conflictingFiles.includes(entry.rel_path);
  return { relPath: entry.rel_path, title: entry.title, text, hasDraft: hasDraft(s), previous, next, conflicted };
}

function ReadingSlot({ store }: { store: ProjectStore }) {
  const page = useWorkspaceSlice(store, readingSlice, shallowEqual);
  const actions = useEditorActions(store);
  if (page === null) return null;
  return <LazyDocViewer projectRoot={store.root} {...page} onNavigate={actions.navigate} importResolver={store.getImportResolver()} />;
}

export function PageView({ store }: { store: ProjectStore }) {
  const page = useWorkspaceSlice(store, modeSlice, shallowEqual);
  if (page === null) return null;
  switch (page.mode) {
    // A re-read of the same page reaches an editor as a new text; remounting on it would lose
    // the cursor and the undo history after every save. Another page gets a new editor, so undo
    // never reaches into the page before.
    case "markdown":
      return <MarkdownEditorSlot key={page.relPath} store={store} path={page.relPath} />;
    case "rich":
      return <RichEditorSlot key={page.relPath} store={store} />;
    case "reading":
      return <ReadingSlot store={store} />;
  }
}
