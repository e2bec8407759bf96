import { useMemo } from "react";
import type { DocEntry } from "../native/types";
import {
  draftsRemovedBy,
  type NewPageTarget,
  type ProjectStore,
  sameMembers,
  useWorkspaceSlice,
  type WorkspaceState,
} from "./store";
import { DocTree } from "./tree";

const docsOf = (s: WorkspaceState) => s.docs;
const selectedOf = (s: WorkspaceState) => s.selected;
const statusOf = (s: WorkspaceState) => s.statusMap;
// The pages with a draft, not the drafts: typing changes a draft's text on every key, and the
// tree only marks which pages have one.
const draftPathsOf = (s: WorkspaceState): ReadonlySet<string> => new Set(s.drafts.keys());

/** The page tree of the window, with its draft marks. */
export function WorkspaceTree({ store }: { store: ProjectStore }) {
  const docs = useWorkspaceSlice(store, docsOf);
  const selected = useWorkspaceSlice(store, selectedOf);
  const statusMap = useWorkspaceSlice(store, statusOf);
  const draftPaths = useWorkspaceSlice(store, draftPathsOf, sameMembers);
  const handlers = useMemo(
    () => ({
      onSelect: (path: string) => store.select(path),
      onMove: (src: string, parent: string, position: number) => void store.movePage(src, parent, position),
      onCreatePage: (target: NewPageTarget, title: string) => store.createPage(target, title),
      onDeletePage: (relPath: string) => store.deletePage(relPath),
      uncommittedFiles: (relPath: string) => store.uncommittedFiles(relPath),
      draftsRemovedBy: (entry: DocEntry) => draftsRemovedBy(store.drafts, entry),
    }),
    [store],
  );
  return (
    <DocTree docs={docs} selected={selected} statusMap={statusMap} draftPaths={draftPaths} projectRoot={store.root} {...handlers} />
  );
}
