import { useEffect, useMemo, useRef, useState } from "react";
import { afterTwoFrames } from "../shell/afterFrames";
import { exposeForAutomation } from "./automationHook";
import { Toast } from "../ui/Toast";
import { ChangedOnDiskDialog } from "./dialogs/ChangedOnDiskDialog";
import { UnsavedChangesDialog } from "./dialogs/UnsavedChangesDialog";
import { ConflictListDialog } from "./git/ConflictListDialog";
import { GitStatusBar } from "./git/GitStatusBar";
import { PullDialog } from "./git/PullDialog";
import { MiddleColumn } from "./MiddleColumn";
import { RightPanel } from "./RightPanel";
import { Sidebar } from "./Sidebar";
import { currentEntry, hasDraft, pageTitle } from "./store/derived";
import { draftsRemovedBy } from "./store/drafts";
import { ProjectStore } from "./store/projectStore";
import { useWorkspace } from "./store/useWorkspace";
import { DocTree } from "./tree/DocTree";
import { useFileDropGuard } from "./useFileDropGuard";
import { useWorkspaceKeys } from "./useWorkspaceKeys";
import { WorkspaceHeader } from "./WorkspaceHeader";
import type { WorkspaceProps } from "./workspaceProps";

/** The whole window of one project: header, page tree, page, right panel and status bar. */
export function ProjectWorkspace({ project, onLeave, onPageTitle, menuActions, onFirstPaint }: WorkspaceProps) {
  const [store] = useState(() => new ProjectStore(project));
  const state = useWorkspace(store);
  const [scrollContainer, setScrollContainer] = useState<HTMLElement | null>(null);

  useEffect(() => store.start(), [store]);
  useEffect(() => exposeForAutomation(store), [store]);
  useWorkspaceKeys(store);
  useFileDropGuard();

  useEffect(() => {
    menuActions.current = {
      onSave: () => void store.save(),
      onToggleEdit: () => store.toggleEdit(),
      onToggleSidebar: () => store.toggleSidebar(),
      onToggleToc: () => store.toggleRightPanel(),
      onRevealInFinder: () => void store.revealDocsFolder(),
      onError: (text) => store.showToast(text, "error"),
    };
    return () => {
      menuActions.current = {};
    };
  }, [store, menuActions]);

  const title = pageTitle(state);
  useEffect(() => onPageTitle(title), [title, onPageTitle]);

  const painted = useRef(false);
  const readyToPaint =
    !state.loading && (state.selected === null || (state.saved?.path === state.selected && state.saved.state !== "loading"));
  useEffect(() => {
    if (!readyToPaint || painted.current) return;
    painted.current = true;
    return afterTwoFrames(onFirstPaint);
  }, [readyToPaint, onFirstPaint]);

  const git = state.merge;
  const resolvedSet = useMemo(() => new Set(git.resolved), [git.resolved]);
  const draftPaths = useMemo(() => new Set(state.drafts.keys()), [state.drafts]);
  const entry = currentEntry(state);

  return (
    <div className="flex h-full flex-col">
      <WorkspaceHeader state={state} store={store} onLeave={onLeave} />
      <div className="flex min-h-0 flex-1">
        <Sidebar state={state} store={store}>
          <DocTree
            docs={state.docs}
            selected={state.selected}
            statusMap={state.statusMap}
            draftPaths={draftPaths}
            projectRoot={project.root}
            onSelect={(path) => store.select(path)}
            onMove={(src, parent, position) => void store.movePage(src, parent, position)}
            onCreatePage={(target, title) => store.createPage(target, title)}
            onDeletePage={(relPath) => store.deletePage(relPath)}
            draftsRemovedBy={(entry) => draftsRemovedBy(state.drafts, entry)}
          />
        </Sidebar>
        <MiddleColumn state={state} store={store} onScrollContainer={setScrollContainer} />
        <RightPanel state={state} store={store} scrollContainer={scrollContainer} />
      </div>
      <GitStatusBar
        projectRoot={project.root}
        mergeInProgress={state.merge.conflictingFiles.length > 0}
        lastCommit={state.lastCommit}
        pagePath={entry?.rel_path ?? null}
        pageStatus={entry ? (state.statusMap.get(entry.rel_path) ?? null) : null}
        pageHasDraft={hasDraft(state)}
        sync={state.sync}
        changedFiles={state.changedFiles}
        persistDrafts={() => store.saveAllDrafts()}
        onPublished={() => store.git.published()}
        onPublishConflict={(files) => store.git.publishConflict(files)}
        refreshSync={() => store.syncRefresh(true)}
      />
      <PullDialog
        open={git.pullDialogOpen}
        projectRoot={project.root}
        behind={state.sync?.behind ?? 0}
        hasLocalDrafts={state.drafts.size > 0}
        hasLocalChanges={state.changedFiles.length > 0}
        publishAndPull={store.git.publishAndPull}
        setAsideAndContinue={store.git.setAsideAndContinue}
        includeAndPublish={store.git.includeAndPublish}
        onConflict={(files) => store.git.pullConflict(files)}
        onClose={() => store.git.closePullDialog()}
        onSuccess={(text) => store.git.pullSucceeded(text)}
        onError={(text) => store.git.error(text)}
      />
      <ConflictListDialog
        open={git.conflictListOpen}
        projectRoot={project.root}
        files={git.conflictingFiles}
        resolved={resolvedSet}
        onClose={() => store.git.closeConflictList()}
        onResolveFile={(path) => store.git.resolveFile(path)}
        onDiscarded={(text) => store.git.discarded(text)}
        onError={(text) => store.git.error(text)}
      />
      <Toast toast={state.toast} onRemove={() => store.dismissToast()} />
      {state.unsavedPrompt && (
        <UnsavedChangesDialog
          prompt={state.unsavedPrompt}
          onSave={() => void store.promptSave()}
          onDontSave={() => store.promptDontSave()}
          onCancel={() => store.promptCancel()}
        />
      )}
      {state.diskConflict && (
        <ChangedOnDiskDialog conflict={state.diskConflict} onAnswer={(overwrite) => store.answerChangedOnDisk(overwrite)} />
      )}
    </div>
  );
}
