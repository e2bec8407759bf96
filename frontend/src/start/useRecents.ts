import { useEffect, useRef, useState } from "react";
import type { RecentEntry } from "../native/types";
import { readProjectStatus, type StatusEntry } from "./projectStatus";
import { recentProjects } from "./recentsRequest";

/**
 * The recent projects as the last recents command answered, with the git status of each entry,
 * read once per mount (a re-pushed or re-pinned entry keeps the status it already has).
 */
export function useRecents() {
  const [recents, setRecents] = useState<RecentEntry[]>([]);
  const [statuses, setStatuses] = useState<ReadonlyMap<string, StatusEntry>>(new Map());
  const asked = useRef(new Set<string>());

  useEffect(() => {
    let live = true;
    recentProjects().then(
      (list) => live && setRecents(list),
      () => {},
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    for (const { path } of recents) {
      if (asked.current.has(path)) continue;
      asked.current.add(path);
      void readProjectStatus(path).then((status) =>
        setStatuses((current) => new Map(current).set(path, status)),
      );
    }
  }, [recents]);

  return { recents, setRecents, statuses };
}
