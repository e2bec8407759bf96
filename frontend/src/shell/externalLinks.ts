import { bridge } from "../native/bridge";

// The maker's addresses that the Help menu opens.
export const LINKS = {
  help: "https://verdalune.cloud/docs",
  website: "https://verdalune.cloud",
  issues: "https://verdalune.cloud/issues",
} as const;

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
