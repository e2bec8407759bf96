import type { MutableRefObject } from "react";
import type { ProjectInfo } from "../native/types";
import type { WorkspaceMenuActions } from "../shell/menuEvents";

/** What the shell hands the screen of a project. */
export interface WorkspaceProps {
  project: ProjectInfo;
  /** "← Projects": back to the picker (this window closes, or shows the start screen). */
  onLeave: () => void;
  /** The current page's title ("• " in front while it has a draft), or null without a page. */
  onPageTitle: (title: string | null) => void;
  /** Filled with the workspace's menu actions while it is mounted, emptied when it unmounts. */
  menuActions: MutableRefObject<WorkspaceMenuActions>;
  /** Called once the window has something to show. */
  onFirstPaint: () => void;
}
