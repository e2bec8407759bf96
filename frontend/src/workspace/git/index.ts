// The project window's git: its dialogs and bars, the wording of git's answers, and the queue that
// runs one git action at a time. The store's sync steps and the tree's status badges use these.
export { ConflictListDialog } from "./ConflictListDialog";
export { GitStatusBar } from "./GitStatusBar";
export { HeldStashDialog } from "./HeldStashDialog";
export { MergeBanner } from "./MergeBanner";
export { PullDialog } from "./PullDialog";
export { autoCommitMessage } from "./autoCommitMessage";
export { countConflictRegions, unresolvedMarkersText } from "./conflictMarkers";
export { fileStatusBadge } from "./fileStatusBadge";
export type { FileStatusBadge, FileStatusKind } from "./fileStatusBadge";
export { gitErrorNotice, isGitError } from "./gitError";
export { runGitWork } from "./gitWork";
export { plural, shortList } from "./listText";
export type { PullIntent } from "./pullFlow";
export { ReportedError } from "./reportedError";
