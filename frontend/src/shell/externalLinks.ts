import { bridge, type AppLinks } from "../native/bridge";

/**
 * Opens an address in the user's browser. Links that leave the app never open inside the program:
 * a new web view would be a window without menu, permissions or a way back.
 */
export function openExternal(url: string): void {
  try {
    bridge().opener.openUrl(url).catch(() => {});
  } catch {
    // No bridge: nothing can be opened.
  }
}

/** Opens one of the addresses the program's settings hold (Help menu, Node.js download page). */
export function openAppLink(name: keyof AppLinks): void {
  let url: string;
  try {
    url = bridge().app.links[name];
  } catch {
    return; // No bridge: nothing can be opened.
  }
  openExternal(url);
}
