import type { CloudRepo } from "../../native/types";

/** The projects the filter leaves, in the order the tool listed them. */
export function visibleRepos(repos: readonly CloudRepo[], filter: string): CloudRepo[] {
  const needle = filter.trim().toLowerCase();
  if (needle === "") return [...repos];
  return repos.filter(
    (repo) => repo.name.toLowerCase().includes(needle) || repo.tolvash_repo_id.toLowerCase().includes(needle),
  );
}
