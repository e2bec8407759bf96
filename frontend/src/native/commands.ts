// One thin function per native command. Each passes the command name and one object of named
// arguments; an argument whose value is undefined is left out, so optional arguments reach the
// native reader as absent rather than null. A failed command rejects with its error text; one
// whose error is a GitError (`gitCall`, as the bridge contract says) rejects with a
// GitCommandError holding it.
import { bridge } from "./bridge";
import { decodeGitFailure, GitCommandError } from "./gitFailure";
import type {
  CliAccountStatus,
  CloudRepo,
  CommitInfo,
  ManualInstall,
  DocEntry,
  GitStatusEntry,
  HeldStash,
  MergeState,
  NpmStatus,
  ProjectInfo,
  RecentEntry,
  SyncStatus,
  WindowInfo,
} from "./types";

export function call<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const defined: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(args)) {
    if (value !== undefined) defined[key] = value;
  }
  return bridge().invoke<T>(command, defined);
}

export function gitCall<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  return call<T>(command, args).catch((failure: unknown) => {
    throw new GitCommandError(command, decodeGitFailure(failure));
  });
}

// Projects and pages.
export const validate_project = (path: string) => call<ProjectInfo | null>("validate_project", { path });
export const init_docs = (projectRoot: string) => call<ProjectInfo>("init_docs", { projectRoot });
export const list_docs = (projectRoot: string) => call<DocEntry[]>("list_docs", { projectRoot });
export const read_doc = (projectRoot: string, relPath: string) =>
  call<string>("read_doc", { projectRoot, relPath });
/**
 * With `expectedBase` (the text the draft started from) the file is written only while it still
 * holds exactly that text; otherwise the call rejects with a "changed_on_disk" or, when the file
 * is gone, a "deleted_on_disk" refusal (`writeRefusalOf`). Without it, a missing folder of the
 * path is made.
 */
export const write_doc = (projectRoot: string, relPath: string, content: string, expectedBase?: string) =>
  call<null>("write_doc", { projectRoot, relPath, content, expectedBase });
export const create_doc = (projectRoot: string, parentRel: string, title: string) =>
  call<string>("create_doc", { projectRoot, parentRel, title });
export const create_subpage = (projectRoot: string, parentDocRel: string, title: string) =>
  call<string>("create_subpage", { projectRoot, parentDocRel, title });
export const create_folder = (projectRoot: string, parentRel: string, name: string) =>
  call<string>("create_folder", { projectRoot, parentRel, name });
export const delete_doc = (projectRoot: string, relPath: string) =>
  call<string[]>("delete_doc", { projectRoot, relPath });
export const move_doc = (projectRoot: string, srcRel: string, destParentRel: string, destPosition: number) =>
  call<string>("move_doc", { projectRoot, srcRel, destParentRel, destPosition });
export const list_assets = (projectRoot: string) => call<string[]>("list_assets", { projectRoot });
export const write_asset = (projectRoot: string, filename: string, base64: string) =>
  call<string>("write_asset", { projectRoot, filename, base64 });
export const reveal_path = (path: string) => call<null>("reveal_path", { path });
/**
 * A file below a docs root that is not a page: opened with its default application, or shown in
 * the file manager when opening it would run it.
 */
export const open_local_file = (path: string) => call<null>("open_local_file", { path });
export const watch_project = (projectRoot: string) => call<null>("watch_project", { projectRoot });
export const unwatch_project = (projectRoot: string) => call<null>("unwatch_project", { projectRoot });

// Recent projects.
export const list_recent = () => call<RecentEntry[]>("list_recent");
export const push_recent = (entry: RecentEntry) => call<RecentEntry[]>("push_recent", { entry });
export const remove_recent = (path: string) => call<RecentEntry[]>("remove_recent", { path });
export const set_pinned = (path: string, pinned: boolean) =>
  call<RecentEntry[]>("set_pinned", { path, pinned });

// Git. The repository-changing commands reject with a GitCommandError. `ticket` names a push or
// pull (or the one-step set-aside) so that git_cancel can stop it.
export const git_status = (projectRoot: string) => call<GitStatusEntry[]>("git_status", { projectRoot });
/**
 * The files that deleting the docs entry `relPath` (a page with the folder of its sub-pages, or a
 * folder) would take beyond what git's history can bring back: untracked, ignored or changed.
 */
export const git_uncommitted_files = (projectRoot: string, relPath: string) =>
  call<GitStatusEntry[]>("git_uncommitted_files", { projectRoot, relPath });
export const git_sync_status = (projectRoot: string, fetch: boolean) =>
  call<SyncStatus>("git_sync_status", { projectRoot, fetch });
export const git_merge_state = (projectRoot: string) => call<MergeState>("git_merge_state", { projectRoot });
/** Leave `relPath` out for the whole project. */
export const git_log = (projectRoot: string, relPath?: string, limit?: number) =>
  call<CommitInfo[]>("git_log", { projectRoot, relPath, limit });
export const git_last_commit = (projectRoot: string, relPath?: string) =>
  call<CommitInfo | null>("git_last_commit", { projectRoot, relPath });
export const git_commit = (projectRoot: string, message: string) =>
  gitCall<string>("git_commit", { projectRoot, message });
export const git_push = (projectRoot: string, ticket?: string) => gitCall<string>("git_push", { projectRoot, ticket });
export const git_pull = (projectRoot: string, ticket?: string) => gitCall<string>("git_pull", { projectRoot, ticket });
export const git_add = (projectRoot: string, paths: string[]) => gitCall<null>("git_add", { projectRoot, paths });
export const git_commit_merge = (projectRoot: string) => gitCall<string>("git_commit_merge", { projectRoot });
export const git_reset_to_remote = (projectRoot: string) => gitCall<string>("git_reset_to_remote", { projectRoot });
export const git_stash_push = (projectRoot: string, paths: string[], message: string) =>
  gitCall<boolean>("git_stash_push", { projectRoot, paths, message });
export const git_stash_pop = (projectRoot: string) => gitCall<null>("git_stash_pop", { projectRoot });
/**
 * Sets `paths` aside, pulls and gives the files back, all on the native side; with `publish` it
 * commits the docs with `commitMessage` first (unless it is empty) and pushes after the pull.
 * Answers the pull's line.
 */
export const git_set_aside_and_pull = (
  projectRoot: string,
  paths: string[],
  publish: boolean,
  commitMessage: string,
  ticket?: string,
) => gitCall<string>("git_set_aside_and_pull", { projectRoot, paths, publish, commitMessage, ticket });
/** The stash of files an earlier sync set aside and did not give back; null when there is none. */
export const git_held_stash = (projectRoot: string) => gitCall<HeldStash | null>("git_held_stash", { projectRoot });
export const git_give_back = (projectRoot: string, sha: string) => gitCall<null>("git_give_back", { projectRoot, sha });
/** Stops the run of `ticket`; answers whether it was running (else it stops when it starts). */
export const git_cancel = (projectRoot: string, ticket: string) => call<boolean>("git_cancel", { projectRoot, ticket });

// The cloud command-line tool.
export const cli_version = () => call<string | null>("cli_version");
export const cli_whoami = () => call<CliAccountStatus>("cli_whoami");
export const cli_login = () => call<null>("cli_login");
export const cli_logout = () => call<CliAccountStatus>("cli_logout");
export const cli_repo_list = () => call<CloudRepo[]>("cli_repo_list");
export const cli_repo_clone = (repoId: string, parentDir: string) =>
  call<string>("cli_repo_clone", { repoId, parentDir });
export const cli_npm_status = () => call<NpmStatus>("cli_npm_status");
export const cli_install_node = () => call<string>("cli_install_node");
/** Stops the running Node.js download; cli_install_node then rejects and leaves no archive. */
export const cli_cancel_node_install = () => call<null>("cli_cancel_node_install");
/** The terminal line that installs the tool the way cli_install does, on this machine. */
export const cli_manual_install = () => call<ManualInstall>("cli_manual_install");
export const cli_install = () => call<string>("cli_install");

// Windows.
export const open_picker_window = () => call<WindowInfo>("open_picker_window");
export const open_project_window = (path: string) => call<WindowInfo>("open_project_window", { path });
export const open_updater_window = () => call<null>("open_updater_window");
/** Stops the update's download; downloadAndInstall then rejects and the program stays as it was. */
export const cancel_update_download = () => call<null>("cancel_update_download");
/** Shows and focuses the calling window and raises "project-window:ready". */
export const show_current_window = () => call<null>("show_current_window");
/** Every window except ones whose page address cannot be read; the picker as "Welcome". */
export const list_open_windows = () => call<WindowInfo[]>("list_open_windows");
