import { OnThisPage } from "./panels";
import { Suspense, useCallback } from "react";
import { LazyPropertiesPanel, LazySketchRail } from "./lazyViews";
import { parseFrontMatter, type FrontMatterFields } from "./pageText";
import {
  displayedText,
  isEditable,
  type ProjectStore,
  rightPanelPlacement,
  rightPanelWidth,
  savedHeadings,
  shallowEqual,
  showsSketchRail,
  useWorkspaceSlice,
  type WorkspaceState,
} from "./store";

interface Props {
  store: ProjectStore;
  scrollContainer: HTMLElement | null;
}

function panelSlice(s: WorkspaceState) {
  return {
    width: rightPanelWidth(s),
    placement: rightPanelPlacement(s),
    rail: showsSketchRail(s),
    sketchEditor: s.sketchEditor,
    editMode: s.editMode,
    editable: isEditable(s),
  };
}

// The fields only: a key press in the body leaves them as they were, so the panel stays as it is.
const fieldsOf = (s: WorkspaceState): FrontMatterFields | null => {
  const text = displayedText(s);
  return text === null ? null : parseFrontMatter(text).fields;
};

function PropertiesSlot({ store }: { store: ProjectStore }) {
  const fields = useWorkspaceSlice(store, fieldsOf, shallowEqual);
  const onChange = useCallback((next: FrontMatterFields) => store.changeFields(next), [store]);
  const onError = useCallback((message: string) => store.showToast(message, "error"), [store]);
  if (fields === null) return null;
  return (
    <Suspense fallback={null}>
      <LazyPropertiesPanel projectRoot={store.root} fields={fields} onChange={onChange} onError={onError} />
    </Suspense>
  );
}

function HeadingsSlot({ store, scrollContainer }: Props) {
  const headings = useWorkspaceSlice(store, savedHeadings);
  return <OnThisPage headings={headings} scrollContainer={scrollContainer} />;
}

export function RightPanel({ store, scrollContainer }: Props) {
  const { width, placement, rail, sketchEditor, editMode, editable } = useWorkspaceSlice(store, panelSlice, shallowEqual);
  return (
    <aside
      data-testid="right-panel"
      aria-label="Right panel"
      data-placement={placement}
      // Folded away in a narrow window, its toggle opens it over the page.
      className={
        placement === "over"
          ? "absolute inset-y-0 right-0 z-20 overflow-hidden border-l border-zinc-200 bg-white shadow-xl dark:border-zinc-800 dark:bg-zinc-950"
          : "shrink-0 overflow-hidden border-l border-zinc-200 transition-[width] duration-300 dark:border-zinc-800"
      }
      style={{ width, borderLeftWidth: width === 0 ? 0 : undefined }}
      // Folded to nothing, its fields are out of reach of Tab and of assistive tools.
      {...(width === 0 ? { inert: "" } : {})}
    >
      {/* Its own width stays put while the panel's animates; the panel's left border is part of
          the panel's width, so the contents take one pixel less and nothing is cut at the right. */}
      <div className="h-full overflow-y-auto transition-opacity duration-200" style={{ opacity: width === 0 ? 0 : 1, width: (rail ? 280 : 240) - 1 }}>
        {rail ? (
          <Suspense fallback={null}>
            <LazySketchRail editorId={sketchEditor!} onClose={() => store.dismissRail()} />
          </Suspense>
        ) : editMode ? (
          editable ? <PropertiesSlot store={store} /> : null
        ) : (
          <HeadingsSlot store={store} scrollContainer={scrollContainer} />
        )}
      </div>
    </aside>
  );
}
