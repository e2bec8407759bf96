// What the pull dialog makes of a failed action.
import { describeGitError, gitErrorOf, isGitError } from "./gitError";
import { ReportedError } from "./reportedError";

export type PullIntent = "pull" | "publishAndPull";

export type PullFailure =
  | { type: "notice"; files: string[] }
  | { type: "conflict"; files: string[] }
  | { type: "error"; text: string; detail: string | null }
  /** The user stopped it; `text` says where the repository stands. */
  | { type: "stopped"; text: string }
  /**
   * Already shown (a save toast, the stash toast). `done`: the sync itself ran (the files could
   * not be given back), so there is nothing left to try here.
   */
  | { type: "reported"; done: boolean };

/** `routeFilesInTheWay`: only "Pull now" and "Publish & pull" turn files in the way into the notice. */
export function routePullFailure(failure: unknown, routeFilesInTheWay: boolean): PullFailure {
  if (failure instanceof ReportedError) return { type: "reported", done: isGitError(failure.reason, "stash_kept") };
  const error = gitErrorOf(failure);
  if (routeFilesInTheWay && error.kind === "working_tree_dirty" && error.files && error.files.length > 0) {
    return { type: "notice", files: error.files };
  }
  if (error.kind === "merge_conflict") return { type: "conflict", files: error.files ?? [] };
  const { headline, body, detail } = describeGitError(error);
  if (error.kind === "cancelled") return { type: "stopped", text: `Pull stopped. ${body}` };
  return { type: "error", text: `${headline}: ${body}`, detail };
}
