// What the user reads when an action of the menu fails. The menu has nowhere to show it, so the
// page of the window shows it: the start screen as its notice, the workspace as an error toast.
import { openWindowFailed } from "../start/messages";

export { NOT_A_PROJECT, openFolderFailed } from "../start/messages";
export const updaterFailed = (error: string) => `Couldn't check for updates: ${error}`;

/** The text of a "menu:failed" event, from the item's id and the native error. */
export function menuFailureText(id: string, error: string): string {
  if (id === "menu:new-window") return `Couldn't open a new window: ${error}`;
  if (id.startsWith("menu:recent:")) return openWindowFailed(error);
  return `${id} failed: ${error}`;
}
