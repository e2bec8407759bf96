// One thin function per native command. Each passes the command name and one object of named
// arguments; an argument whose value is undefined is left out, so optional arguments reach the
// native reader as absent rather than null. A failed command rejects with its error text.
import { bridge } from "./bridge";
import type {
  CliAccountStatus,
  CloudRepo,
  CommitInfo,
  ManualInstall,
  DocEntry,
  GitStatusEntry,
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

// Projects and pages.
export const validate_project = (path: string) => call<ProjectInfo | null>("validate_project", { path });
export const init_docs = (projectRoot: string) => call<ProjectInfo>("init_docs", { projectRoot });
export const list_docs = (projectRoot: string) => call<DocEntry[]>("list_docs", { projectRoot });
export const read_doc = (projectRoot: string, relPath: string) =>
  call<string>("read_doc", { projectRoot, relPath });
export const write_doc = (projectRoot: string, relPath: string, content: string) =>
  call<null>("write_doc", { projectRoot, relPath, content });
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

// Git. The repository-changing commands reject with the JSON text of a GitError.
export const git_status = (projectRoot: string) => call<GitStatusEntry[]>("git_status", { projectRoot });
export const git_sync_status = (projectRoot: string, fetch: boolean) =>
  call<SyncStatus>("git_sync_status", { projectRoot, fetch });
export const git_merge_state = (projectRoot: string) => call<MergeState>("git_merge_state", { projectRoot });
/** Leave `relPath` out for the whole project. */
export const git_log = (projectRoot: string, relPath?: string, limit?: number) =>
  call<CommitInfo[]>("git_log", { projectRoot, relPath, limit });
export const git_last_commit = (projectRoot: string, relPath?: string) =>
  call<CommitInfo | null>("git_last_commit", { projectRoot, relPath });
export const git_commit = (projectRoot: string, message: string) =>
  call<string>("git_commit", { projectRoot, message });
export const git_push = (projectRoot: string) => call<string>("git_push", { projectRoot });
export const git_pull = (projectRoot: string) => call<string>("git_pull", { projectRoot });
export const git_add = (projectRoot: string, paths: string[]) => call<null>("git_add", { projectRoot, paths });
export const git_commit_merge = (projectRoot: string) => call<string>("git_commit_merge", { projectRoot });
export const git_reset_to_remote = (projectRoot: string) => call<string>("git_reset_to_remote", { projectRoot });
export const git_stash_push = (projectRoot: string, paths: string[], message: string) =>
  call<boolean>("git_stash_push", { projectRoot, paths, message });
export const git_stash_pop = (projectRoot: string) => call<null>("git_stash_pop", { projectRoot });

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
