import type { UpdaterProgress } from "../native/bridge";

export type UpdaterState =
  | { kind: "checking" }
  | { kind: "available"; version: string; currentVersion: string; notes: string }
  | { kind: "none" }
  /** `canRetry` when the install of an offered update failed: it can be tried again. */
  | { kind: "error"; message: string; canRetry: boolean }
  /**
   * `finished` once the download is in (the signature check and the install cannot be stopped);
   * `cancelling` once the user asked to stop the download.
   */
  | { kind: "installing"; version: string; downloaded: number; total: number | null; finished: boolean; cancelling: boolean }
  /** Installed, but a window kept its unsaved work open, so the program did not restart. */
  | { kind: "installed"; version: string; message: string };

export const SHOW_WINDOW_MS = 600;
export const AUTO_CLOSE_MS = 1_800;

/** The installing state after one progress event of the download. */
export function applyProgress(state: Extract<UpdaterState, { kind: "installing" }>, event: UpdaterProgress) {
  switch (event.event) {
    case "Started":
      return { ...state, downloaded: 0, total: event.data.contentLength ?? null };
    case "Progress":
      return { ...state, downloaded: state.downloaded + event.data.chunkLength };
    case "Finished":
      return { ...state, downloaded: state.total ?? state.downloaded, finished: true };
  }
}

const MIB = 1024 * 1024;

/** The bar's filled share in whole percent; 30 while the size is unknown. */
export function progressPercent(downloaded: number, total: number | null): number {
  if (!total) return 30;
  return Math.min(100, Math.round((downloaded / total) * 100));
}

/** "12.3 / 45.6 MB", or "Downloading…" while the size is unknown. */
export function progressText(downloaded: number, total: number | null): string {
  if (!total) return "Downloading…";
  return `${(downloaded / MIB).toFixed(1)} / ${(total / MIB).toFixed(1)} MB`;
}
