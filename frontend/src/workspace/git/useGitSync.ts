import { useMemo, useRef } from "react";
import { createGitSync, type GitSync, type GitSyncHost } from "../store/gitSync";

/**
 * The git operations of one mounted workspace. The host may be a new object on every render;
 * the operations always reach the latest one.
 */
export function useGitSync(host: GitSyncHost): GitSync {
  const latest = useRef(host);
  latest.current = host;
  const root = host.projectRoot;
  return useMemo(
    () =>
      createGitSync({
        projectRoot: root,
        get displayName() {
          return latest.current.displayName;
        },
        saveAllDrafts: () => latest.current.saveAllDrafts(),
        refreshStatus: () => latest.current.refreshStatus(),
        refreshSync: (fetch) => latest.current.refreshSync(fetch),
        reloadDocs: () => latest.current.reloadDocs(),
        toast: (message, kind, duration) => latest.current.toast(message, kind, duration),
        notify: (title, body, force) => latest.current.notify(title, body, force),
        merge: () => latest.current.merge(),
        setMerge: (patch) => latest.current.setMerge(patch),
        currentPage: () => latest.current.currentPage(),
        pageWritten: (path, text) => latest.current.pageWritten(path, text),
        openForResolving: (path) => latest.current.openForResolving(path),
      }),
    [root],
  );
}
