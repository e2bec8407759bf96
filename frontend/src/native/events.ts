// The names of the native events the pages listen to, with their payloads.
import { bridge, type Unlisten } from "./bridge";
import type { DocsChangedPayload, MenuFailure, NodeInstallProgress, WindowReadyPayload } from "./types";

export const EVENTS = {
  projectWindowReady: "project-window:ready",
  docsChanged: "docs:changed",
  recentsChanged: "recents-changed",
  cliInstallLine: "cli-install:line",
  cliInstalled: "cli-installed",
  nodeInstallProgress: "node-install:progress",
  nodeInstallLine: "node-install:line",
  nodeInstalled: "node-installed",
  deepLinkOpenRepo: "deep-link:open-repo",
  menuRecentClear: "menu:recent-clear",
  menuFailed: "menu:failed",
  keepDrafts: "drafts:keep",
} as const;

export interface EventPayloads {
  "project-window:ready": WindowReadyPayload;
  "docs:changed": DocsChangedPayload;
  "recents-changed": null;
  "cli-install:line": string;
  /** The install folder. */
  "cli-installed": string;
  "node-install:progress": NodeInstallProgress;
  "node-install:line": string;
  /** The Node.js folder. */
  "node-installed": string;
  /** The repository text of a verdalune://…?repo= link. */
  "deep-link:open-repo": string;
  "menu:recent-clear": null;
  /** A window operation the menu ran itself failed: the item's id and the error text. */
  "menu:failed": MenuFailure;
  /** A signal is ending the program: the window hands its unsaved drafts over to be kept. */
  "drafts:keep": null;
}

/** The menu items the native side forwards to the page of the focused window, without payload. */
export const MENU = {
  openFolder: "menu:open-folder",
  openFolderNewWindow: "menu:open-folder-new-window",
  openCloud: "menu:open-cloud",
  toggleEdit: "menu:toggle-edit",
  toggleSidebar: "menu:toggle-sidebar",
  toggleToc: "menu:toggle-toc",
  toggleTheme: "menu:toggle-theme",
  save: "menu:save",
  publish: "menu:publish",
  sync: "menu:sync",
  revealInFinder: "menu:reveal-in-finder",
  help: "menu:help",
  visitWebsite: "menu:visit-website",
  reportIssue: "menu:report-issue",
  checkUpdates: "menu:check-updates",
} as const;

export type MenuId = (typeof MENU)[keyof typeof MENU];

export function listenEvent<K extends keyof EventPayloads>(
  name: K,
  handler: (payload: EventPayloads[K]) => void,
): Promise<Unlisten> {
  return bridge().listen<EventPayloads[K]>(name, (event) => handler(event.payload));
}

export function listenMenu(id: MenuId, handler: () => void): Promise<Unlisten> {
  return bridge().listen(id, () => handler());
}

/**
 * Registers a listener for the lifetime of an effect: the returned cleanup removes it, also when
 * the registration is still pending at cleanup time (React may unmount before it settles).
 */
export function subscription(register: () => Promise<Unlisten>): () => void {
  let unlisten: Unlisten | undefined;
  let disposed = false;
  let pending: Promise<Unlisten>;
  try {
    pending = register();
  } catch {
    return () => {};
  }
  pending.then(
    (off) => {
      if (disposed) off();
      else unlisten = off;
    },
    () => {},
  );
  return () => {
    disposed = true;
    unlisten?.();
  };
}
