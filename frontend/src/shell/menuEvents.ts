import { useEffect, useRef } from "react";
import type { Unlisten } from "../native/bridge";
import { listenMenu, MENU, type MenuId } from "../native/events";

/** The actions the workspace offers to the menu while it is mounted. */
export interface WorkspaceMenuActions {
  onSave?: () => void;
  onToggleEdit?: () => void;
  onToggleSidebar?: () => void;
  onToggleToc?: () => void;
  onRevealInFinder?: () => void;
  /** Shows a failed menu action's text where the workspace shows errors. */
  onError?: (text: string) => void;
}

export interface MenuHandlers extends WorkspaceMenuActions {
  onOpenFolder?: () => void;
  onOpenFolderNewWindow?: () => void;
  onOpenCloud?: () => void;
  onToggleTheme?: () => void;
  onPublish?: () => void;
  onSync?: () => void;
  onHelp?: () => void;
  onVisitWebsite?: () => void;
  onReportIssue?: () => void;
  onCheckUpdates?: () => void;
}

/** The handlers a menu item calls (the error report is the shell's, not an item's). */
type MenuAction = Exclude<keyof MenuHandlers, "onError">;

export const MENU_HANDLER_KEYS: Record<MenuId, MenuAction> = {
  [MENU.openFolder]: "onOpenFolder",
  [MENU.openFolderNewWindow]: "onOpenFolderNewWindow",
  [MENU.openCloud]: "onOpenCloud",
  [MENU.toggleEdit]: "onToggleEdit",
  [MENU.toggleSidebar]: "onToggleSidebar",
  [MENU.toggleToc]: "onToggleToc",
  [MENU.toggleTheme]: "onToggleTheme",
  [MENU.save]: "onSave",
  [MENU.publish]: "onPublish",
  [MENU.sync]: "onSync",
  [MENU.revealInFinder]: "onRevealInFinder",
  [MENU.help]: "onHelp",
  [MENU.visitWebsite]: "onVisitWebsite",
  [MENU.reportIssue]: "onReportIssue",
  [MENU.checkUpdates]: "onCheckUpdates",
};

/**
 * Binds every forwarded menu id to its handler while mounted. The listeners read the latest
 * handlers through a ref, so they are registered once instead of again on every change of the
 * handlers (a re-registration would drop clicks that arrive in between).
 */
export function useMenuEvents(handlers: MenuHandlers): void {
  const latest = useRef(handlers);
  latest.current = handlers;

  useEffect(() => {
    let disposed = false;
    const registered: Unlisten[] = [];
    void (async () => {
      for (const [id, key] of Object.entries(MENU_HANDLER_KEYS) as [MenuId, MenuAction][]) {
        try {
          const off = await listenMenu(id, () => latest.current[key]?.());
          if (disposed) off();
          else registered.push(off);
        } catch {
          // An id that cannot be bound leaves the others working.
        }
        if (disposed) return;
      }
    })();
    return () => {
      disposed = true;
      registered.forEach((off) => off());
    };
  }, []);
}
