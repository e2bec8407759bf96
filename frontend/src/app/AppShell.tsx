import { Suspense, useCallback, useEffect, useRef, useState } from "react";
import { bridge } from "../native/bridge";
import { open_picker_window, open_project_window, open_updater_window, validate_project } from "../native/commands";
import { EVENTS, listenEvent, subscription } from "../native/events";
import type { ProjectInfo } from "../native/types";
import { errorText } from "../shared/errorText";
import { CliUpdateDialog } from "../start/cloud/CliUpdateDialog";
import { openWindowFailed } from "../start/messages";
import { ProjectPicker, type StartNotice } from "../start/ProjectPicker";
import { getThemeSnapshot, setThemeMode } from "../theme/themeStore";
import { useThemeMode } from "../theme/useThemeMode";
import { afterTwoFrames } from "../shell/afterFrames";
import { REQUIRED_CLI_VERSION } from "../shell/cliVersion";
import { openAppLink } from "../shell/externalLinks";
import { menuFailureText, NOT_A_PROJECT, openFolderFailed, updaterFailed } from "./menuFailures";
import { useMenuEvents, type WorkspaceMenuActions } from "../shell/menuEvents";
import { LazyProjectWorkspace } from "./lazyWorkspace";
import { useShowWindowOnce } from "./showWindow";
import { usePeriodicUpdateCheck } from "../shell/updates";
import { useNativeColours, useWindowTitle } from "../shell/useNativeWindow";
import { useToolVersionWarning } from "./useToolVersionWarning";
import { windowTitle } from "./windowTitle";

async function chooseFolder(): Promise<string | null> {
  return bridge().dialog.openFolder();
}

/** The picker and project windows: the start screen, or the workspace of one project. */
export function AppShell({ projectPath }: { projectPath: string | null }) {
  const { resolved } = useThemeMode();
  const [project, setProject] = useState<ProjectInfo | null>(null);
  // The title belongs to the project it was reported for, so it lapses when the project changes.
  const [page, setPage] = useState<{ root: string; title: string | null } | null>(null);
  const workspaceActions = useRef<WorkspaceMenuActions>({});
  const showWindow = useShowWindowOnce();
  const [notice, setNotice] = useState<StartNotice | null>(null);

  // A failed menu action is shown where the user is looking: the workspace's toast, else the
  // start screen's notice.
  const report = useCallback((text: string) => {
    const inWorkspace = workspaceActions.current.onError;
    if (inWorkspace) inWorkspace(text);
    else setNotice((previous) => ({ id: (previous?.id ?? 0) + 1, text }));
  }, []);

  useEffect(
    () => subscription(() => listenEvent(EVENTS.menuFailed, (failure) => report(menuFailureText(failure.id, failure.error)))),
    [report],
  );

  const pageTitle = project && page?.root === project.root ? page.title : null;
  useWindowTitle(windowTitle(project, pageTitle));
  useNativeColours(resolved);
  usePeriodicUpdateCheck();
  const toolWarning = useToolVersionWarning();

  useEffect(() => {
    if (projectPath === null) return afterTwoFrames(showWindow);
    // A folder that is no longer a project with docs leaves the start screen here, and the
    // window to the native reveal fallback.
    let live = true;
    validate_project(projectPath).then(
      (info) => live && info?.has_docs && setProject(info),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [projectPath, showWindow]);

  const leave = useCallback(async () => {
    try {
      await open_picker_window();
    } catch {
      setProject(null);
      return;
    }
    if (projectPath === null) setProject(null);
    else bridge().window.close().catch(() => {});
  }, [projectPath]);

  useMenuEvents({
    onSave: () => workspaceActions.current.onSave?.(),
    onToggleEdit: () => workspaceActions.current.onToggleEdit?.(),
    onToggleSidebar: () => workspaceActions.current.onToggleSidebar?.(),
    onToggleToc: () => workspaceActions.current.onToggleToc?.(),
    onRevealInFinder: () => workspaceActions.current.onRevealInFinder?.(),
    onOpenFolder: () =>
      void (async () => {
        const folder = await chooseFolder();
        if (folder === null) return;
        const info = await validate_project(folder);
        if (!info) report(NOT_A_PROJECT);
        // A folder whose docs root is missing changes nothing here; the start screen's own
        // "Open folder…" offers to create it.
        else if (info.has_docs) setProject(info);
      })().catch((error: unknown) => report(openFolderFailed(errorText(error)))),
    onOpenFolderNewWindow: () =>
      void (async () => {
        let folder: string | null;
        try {
          folder = await chooseFolder();
        } catch (error) {
          report(openFolderFailed(errorText(error)));
          return;
        }
        if (folder !== null) await open_project_window(folder);
      })().catch((error: unknown) => report(openWindowFailed(errorText(error)))),
    onToggleTheme: () => setThemeMode(getThemeSnapshot().resolved === "dark" ? "light" : "dark"),
    onHelp: () => openAppLink("help"),
    onVisitWebsite: () => openAppLink("website"),
    onReportIssue: () => openAppLink("issues"),
    onCheckUpdates: () => void open_updater_window().catch((error: unknown) => report(updaterFailed(errorText(error)))),
  });

  // Stable, so a new title (a draft begins or ends) renders the shell and not the workspace.
  const leaveProject = useCallback(() => void leave(), [leave]);
  const reportPageTitle = useCallback(
    (title: string | null) => {
      if (project) setPage({ root: project.root, title });
    },
    [project],
  );

  const toolUpdate = toolWarning.due && (
    <CliUpdateDialog
      current={toolWarning.version ?? null}
      required={REQUIRED_CLI_VERSION}
      onUpdated={toolWarning.refresh}
      onDismiss={toolWarning.dismiss}
    />
  );
  if (!project) {
    return (
      <>
        <ProjectPicker notice={notice} />
        {toolUpdate}
      </>
    );
  }
  return (
    <>
      <Suspense fallback={null}>
        <LazyProjectWorkspace
          key={project.root}
          project={project}
          onLeave={leaveProject}
          onPageTitle={reportPageTitle}
          menuActions={workspaceActions}
          onFirstPaint={showWindow}
        />
      </Suspense>
      {toolUpdate}
    </>
  );
}
