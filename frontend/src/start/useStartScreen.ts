import { useCallback, useState } from "react";
import { bridge } from "../native/bridge";
import {
  init_docs,
  open_project_window,
  push_recent,
  remove_recent,
  set_pinned,
  validate_project,
} from "../native/commands";
import type { ProjectInfo, RecentEntry } from "../native/types";
import { errorText } from "../shared/errorText";
import type { FolderSource, InitPromptState } from "./InitPrompt";
import { initFailed, NOT_A_PROJECT, openFolderFailed, openWindowFailed } from "./messages";
import { useOpeningMark } from "./useOpeningMark";
import { useRecents } from "./useRecents";

/** What the start screen does; every project it opens goes to that project's own window. */
export function useStartScreen() {
  const { recents, setRecents, statuses } = useRecents();
  const [opening, setOpening] = useOpeningMark();
  const [message, setMessage] = useState<string | null>(null);
  const [initPrompt, setInitPrompt] = useState<InitPromptState | null>(null);
  const [initBusy, setInitBusy] = useState(false);

  const replaceRecents = useCallback(
    (answer: Promise<RecentEntry[]>) => answer.then(setRecents, () => {}),
    [setRecents],
  );

  const openProject = useCallback(
    async (root: string, displayName: string) => {
      setOpening(root);
      void replaceRecents(
        push_recent({ path: root, display_name: displayName, last_opened_at: new Date().toISOString(), pinned: false }),
      );
      try {
        const info = await open_project_window(root);
        // An existing window is only raised: no ready event will come for it.
        if (info.was_existing) setOpening(null);
      } catch (error) {
        setOpening(null);
        setMessage(openWindowFailed(errorText(error)));
      }
    },
    [replaceRecents, setOpening],
  );

  const checkFolder = useCallback(
    async (folder: string, source: FolderSource) => {
      let info: ProjectInfo | null;
      try {
        info = await validate_project(folder);
      } catch (error) {
        setMessage(openFolderFailed(errorText(error)));
        return;
      }
      if (!info) setMessage(NOT_A_PROJECT);
      else if (!info.has_docs) setInitPrompt({ root: info.root, displayName: info.display_name, source });
      else await openProject(info.root, info.display_name);
    },
    [openProject],
  );

  const openFolder = useCallback(async () => {
    setMessage(null);
    let folder: string | null;
    try {
      folder = await bridge().dialog.openFolder();
    } catch (error) {
      setMessage(openFolderFailed(errorText(error)));
      return;
    }
    if (folder !== null) await checkFolder(folder, "folder");
  }, [checkFolder]);

  const initDocs = useCallback(async () => {
    if (!initPrompt) return;
    setInitBusy(true);
    try {
      const info = await init_docs(initPrompt.root);
      setInitPrompt(null);
      void openProject(info.root, info.display_name);
    } catch (error) {
      setMessage(initFailed(errorText(error)));
    } finally {
      setInitBusy(false);
    }
  }, [initPrompt, openProject]);

  const openEntry = useCallback(
    async (entry: RecentEntry) => {
      setMessage(null);
      void openProject(entry.path, entry.display_name);
      // The window is asked for first; a folder that no longer checks out then leaves the list.
      try {
        const info = await validate_project(entry.path);
        if (!info?.has_docs) await replaceRecents(remove_recent(entry.path));
      } catch {
        // The entry stays; the next start-up checks it again.
      }
    },
    [openProject, replaceRecents],
  );

  const removeEntry = useCallback((entry: RecentEntry) => void replaceRecents(remove_recent(entry.path)), [replaceRecents]);
  const togglePin = useCallback(
    (entry: RecentEntry) => void replaceRecents(set_pinned(entry.path, !entry.pinned)),
    [replaceRecents],
  );

  return {
    recents,
    statuses,
    opening,
    message,
    initPrompt,
    initBusy,
    openFolder,
    checkFolder,
    initDocs,
    dismissInit: () => setInitPrompt(null),
    openEntry,
    removeEntry,
    togglePin,
    setMessage,
  };
}
