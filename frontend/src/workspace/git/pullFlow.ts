// What the pull dialog makes of a failed action.
import { describeGitError, parseGitError } from "./gitError";
import { ReportedError } from "./reportedError";

export type PullIntent = "pull" | "publishAndPull";

export type PullFailure =
  | { type: "notice"; files: string[] }
  | { type: "conflict"; files: string[] }
  | { type: "error"; text: string }
  /** Already shown (a save toast, the stash toast). */
  | { type: "reported" };

/** `routeFilesInTheWay`: only "Pull now" and "Publish & pull" turn files in the way into the notice. */
export function routePullFailure(error: unknown, routeFilesInTheWay: boolean): PullFailure {
  if (error instanceof ReportedError) return { type: "reported" };
  const parsed = parseGitError(error);
  if (routeFilesInTheWay && parsed.kind === "working_tree_dirty" && parsed.files && parsed.files.length > 0) {
    return { type: "notice", files: parsed.files };
  }
  if (parsed.kind === "merge_conflict") return { type: "conflict", files: parsed.files ?? [] };
  const { headline, body } = describeGitError(parsed);
  return { type: "error", text: `${headline}: ${body}` };
}
