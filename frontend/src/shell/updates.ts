import { useEffect } from "react";
import { bridge, type UpdateInfo } from "../native/bridge";
import { open_updater_window } from "../native/commands";
import { errorText } from "../shared/errorText";

/** The version the user chose to skip in the updater window. */
export const SKIP_VERSION_KEY = "fendra-docs-skip-version";
export const FIRST_UPDATE_CHECK_MS = 5_000;
export const UPDATE_CHECK_INTERVAL_MS = 21_600_000;

export type UpdateCheck =
  | { kind: "available"; update: UpdateInfo }
  | { kind: "none" }
  | { kind: "error"; error: string };

/** Asks the updater for an update; never rejects. */
export async function checkForUpdate(): Promise<UpdateCheck> {
  try {
    const update = await bridge().updater.check();
    return update ? { kind: "available", update } : { kind: "none" };
  } catch (error) {
    return { kind: "error", error: errorText(error) };
  }
}

/** Opens the updater window when an update is offered that the user has not skipped. */
async function periodicCheck(isCancelled: () => boolean): Promise<void> {
  const result = await checkForUpdate();
  if (isCancelled() || result.kind !== "available") return;
  if (localStorage.getItem(SKIP_VERSION_KEY) === result.update.version) return;
  await open_updater_window();
}

/** Every picker and project page checks on its own: soon after start, then every 6 hours. */
export function usePeriodicUpdateCheck(): void {
  useEffect(() => {
    let cancelled = false;
    const run = () => void periodicCheck(() => cancelled).catch(() => {});
    const first = setTimeout(run, FIRST_UPDATE_CHECK_MS);
    const every = setInterval(run, UPDATE_CHECK_INTERVAL_MS);
    return () => {
      cancelled = true;
      clearTimeout(first);
      clearInterval(every);
    };
  }, []);
}
