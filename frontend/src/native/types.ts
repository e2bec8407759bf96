// The records the native side answers, with the JSON keys it writes (snake case).

export interface ProjectInfo {
  root: string;
  display_name: string;
  has_docs: boolean;
}

export interface DocEntry {
  /** The relative path without ".md". */
  id: string;
  rel_path: string;
  title: string;
  icon: string | null;
  depth: number;
  parent_id: string | null;
  is_dir: boolean;
}

export interface RecentEntry {
  path: string;
  display_name: string;
  /** ISO 8601, written by the UI; the native side never reads it. */
  last_opened_at: string;
  pinned: boolean;
}

export interface GitStatusEntry {
  /** Relative to the docs root. */
  rel_path: string;
  /** git's two status characters, index then working tree. */
  code: string;
}

export interface SyncStatus {
  branch: string;
  upstream: string | null;
  ahead: number;
  behind: number;
  fetched: boolean;
  fetch_error: string | null;
}

export interface MergeState {
  in_progress: boolean;
  conflicting_files: string[];
}

export interface CommitInfo {
  sha: string;
  short_sha: string;
  author: string;
  date: string;
  message: string;
}

/**
 * What `write_doc` rejects with (as JSON text) when the file no longer holds the expected base:
 * it holds something else, or it (or its folder) is gone.
 */
export interface WriteRefusal {
  kind: "changed_on_disk" | "deleted_on_disk";
  message: string;
  files: string[];
}

/** Every kind of a GitError, as the native side names them. */
export const GIT_ERROR_KINDS = [
  "diverged",
  "working_tree_dirty",
  "merge_conflict",
  "remote_rejected",
  "push_rejected",
  "no_upstream",
  "network",
  "remote_access",
  "outside_changes",
  "outside_conflicts",
  "stash_kept",
  "cancelled",
  "other",
] as const;

export type GitErrorKind = (typeof GIT_ERROR_KINDS)[number];

/** What a failed git command answers; `files` and `message` are there when the kind carries them. */
export interface GitError {
  kind: GitErrorKind;
  files?: string[];
  message?: string;
}

/** A stash of files that a sync set aside and did not give back. */
export interface HeldStash {
  /** "stash@{n}", as git names it now. */
  ref: string;
  sha: string;
  /** Relative to the project folder. */
  files: string[];
}

export type CliAccountStatus =
  | { status: "logged_in"; handle: string | null; email: string | null; orgs: string[] }
  | { status: "logged_out" }
  | { status: "not_installed" }
  | { status: "error"; message: string };

export type NpmStatus =
  | { status: "available"; version: string }
  | { status: "not_installed" }
  | { status: "error"; message: string };

/** The payload of "menu:failed". */
export interface MenuFailure {
  id: string;
  error: string;
}

/** How to install the command-line tool by hand on this machine. */
export interface ManualInstall {
  /** No npm runs here: Node.js has to be installed first. */
  needs_node: boolean;
  /** One line for a terminal, into the program's own prefix. */
  command: string;
}

export interface CloudRepo {
  tolvash_repo_id: string;
  project_id: string;
  name: string;
  folder: string;
}

export interface WindowInfo {
  label: string;
  project_path: string | null;
  display_name: string | null;
  was_existing: boolean;
}

export interface WindowReadyPayload {
  label: string;
  path: string | null;
}

export interface DocsChangedPayload {
  projectRoot: string;
}

export interface NodeInstallProgress {
  downloaded: number;
  /** 0 when the download announces no length. */
  total: number;
}
