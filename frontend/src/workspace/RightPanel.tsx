import { OnThisPage } from "./panels/OnThisPage";
import { Suspense } from "react";
import { LazyPropertiesPanel, LazySketchRail } from "./lazyViews";
import { parseFrontMatter } from "./pageText/frontMatter";
import { displayedText, isEditable, rightPanelWidth, savedHeadings, showsSketchRail } from "./store/derived";
import type { ProjectStore } from "./store/projectStore";
import type { WorkspaceState } from "./store/workspaceState";

interface Props {
  state: WorkspaceState;
  store: ProjectStore;
  scrollContainer: HTMLElement | null;
}

export function RightPanel({ state, store, scrollContainer }: Props) {
  const width = rightPanelWidth(state);
  const text = displayedText(state);
  return (
    <aside
      className="shrink-0 overflow-hidden border-l border-zinc-200 transition-[width] duration-300 dark:border-zinc-800"
      style={{ width, borderLeftWidth: width === 0 ? 0 : undefined }}
    >
      <div
        className="h-full overflow-y-auto transition-opacity duration-200"
        style={{ opacity: width === 0 ? 0 : 1, width: showsSketchRail(state) ? 280 : 240 }}
      >
        {showsSketchRail(state) ? (
          <Suspense fallback={null}>
            <LazySketchRail editorId={state.sketchEditor!} onClose={() => store.dismissRail()} />
          </Suspense>
        ) : state.editMode ? (
          isEditable(state) && text !== null ? (
            <Suspense fallback={null}>
              <LazyPropertiesPanel
                projectRoot={state.project.root}
                fields={parseFrontMatter(text).fields}
                onChange={(fields) => store.changeFields(fields)}
                onError={(message) => store.showToast(message, "error")}
              />
            </Suspense>
          ) : null
        ) : (
          <OnThisPage headings={savedHeadings(state)} scrollContainer={scrollContainer} />
        )}
      </div>
    </aside>
  );
}
