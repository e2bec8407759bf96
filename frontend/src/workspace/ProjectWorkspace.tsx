import { memo, useEffect, useState } from "react";
import { afterTwoFrames } from "../shell/afterFrames";
import { exposeForAutomation } from "./automationHook";
import { createFirstPaintGate } from "./firstPaint";
import { MiddleColumn } from "./MiddleColumn";
import { RightPanel } from "./RightPanel";
import { Sidebar } from "./Sidebar";
import { ProjectStore } from "./store";
import { useFileDropGuard } from "./useFileDropGuard";
import { useWorkspaceKeys } from "./useWorkspaceKeys";
import { FirstPaintSignal, PageTitleSignal } from "./windowSignals";
import { WorkspaceGitDialogs } from "./WorkspaceGitDialogs";
import { WorkspaceHeader } from "./WorkspaceHeader";
import { WorkspaceNotices } from "./WorkspaceNotices";
import type { WorkspaceProps } from "./workspaceProps";
import { WorkspaceStatusBar } from "./WorkspaceStatusBar";
import { WorkspaceTree } from "./WorkspaceTree";

/**
 * The whole window of one project: header, page tree, page, right panel and status bar. It reads
 * nothing of the state itself: each part follows only its own slice of the store, so a key press
 * in an editor renders the editor and the marks that show a draft, and nothing else. The shell
 * renders again when the title changes; with the same props the workspace stays as it is.
 */
export const ProjectWorkspace = memo(function ProjectWorkspace({ project, onLeave, onPageTitle, menuActions, onFirstPaint }: WorkspaceProps) {
  const [store] = useState(() => new ProjectStore(project));
  const [scrollContainer, setScrollContainer] = useState<HTMLElement | null>(null);
  const [firstPaint] = useState(() => createFirstPaintGate(() => afterTwoFrames(onFirstPaint)));
  useEffect(() => () => firstPaint.dispose(), [firstPaint]);

  useEffect(() => store.start(), [store]);
  useEffect(() => exposeForAutomation(store), [store]);
  useWorkspaceKeys(store);
  useFileDropGuard();

  // Which panels fold away follows the window's width.
  useEffect(() => {
    const follow = () => store.setWindowWidth(window.innerWidth);
    follow();
    window.addEventListener("resize", follow);
    return () => window.removeEventListener("resize", follow);
  }, [store]);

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

  return (
    <div className="flex h-full flex-col">
      <PageTitleSignal store={store} onPageTitle={onPageTitle} />
      <FirstPaintSignal store={store} gate={firstPaint} />
      <WorkspaceHeader store={store} onLeave={onLeave} />
      <div className="relative flex min-h-0 flex-1">
        <Sidebar store={store}>
          <WorkspaceTree store={store} />
        </Sidebar>
        <MiddleColumn store={store} onScrollContainer={setScrollContainer} onPageDrawn={firstPaint.pageDrawn} />
        <RightPanel store={store} scrollContainer={scrollContainer} />
      </div>
      <WorkspaceStatusBar store={store} />
      <WorkspaceGitDialogs store={store} />
      <WorkspaceNotices store={store} />
    </div>
  );
});
