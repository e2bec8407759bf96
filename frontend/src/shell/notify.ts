import { bridge } from "../native/bridge";

let permission: Promise<boolean> | undefined;

/** Settled once per page load: the web view's own answer when it has one, else the facility's. */
async function settlePermission(): Promise<boolean> {
  try {
    const state = typeof Notification === "undefined" ? "default" : Notification.permission;
    if (state !== "default") return state === "granted";
    const notifications = bridge().notification;
    if (await notifications.isPermissionGranted()) return true;
    return (await notifications.requestPermission()) === "granted";
  } catch {
    return false;
  }
}

/** A desktop notification, unless the page has the focus (and `force` is false). */
export async function notifyIfBackground(title: string, body: string, force = false): Promise<void> {
  if (!force && document.hasFocus()) return;
  permission ??= settlePermission();
  if (!(await permission)) return;
  try {
    await bridge().notification.notify({ title, body });
  } catch {
    // A notification that cannot be shown is no failure of the action it reports.
  }
}
