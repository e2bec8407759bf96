// The page side of the native bridge. The program injects `window.__bridge` into every page of
// its own origin before any script runs; everything the UI asks of the native side goes through
// it. Commands answer data (never code); a failed command rejects with its error text.

export interface BridgeEvent<T> {
  event: string;
  payload: T;
}

export type Unlisten = () => void;

export interface UpdateInfo {
  version: string;
  currentVersion: string;
  date?: string | null;
  body?: string | null;
}

export type UpdaterProgress =
  | { event: "Started"; data: { contentLength: number | null } }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

export interface AppLinks {
  help: string;
  website: string;
  issues: string;
  /** The Node.js download page, for installing Node.js by hand. */
  nodeDownload: string;
}

/** An unsaved page text kept while the program was not running. */
export interface KeptDraft {
  /** The page's docs-relative path. */
  path: string;
  /** The text as edited. */
  text: string;
  /** The text on disk its editing started from. */
  base: string;
}

export interface NativeBridge {
  /** Runs a named command; resolves with its JSON answer, rejects with its error text. */
  invoke<T = unknown>(command: string, args?: Record<string, unknown>): Promise<T>;
  /** Receives every event of that name that reaches this page. */
  listen<T = unknown>(event: string, handler: (event: BridgeEvent<T>) => void): Promise<Unlisten>;
  emit(event: string, payload?: unknown): Promise<void>;
  /**
   * The asset-scheme address of a local file (pages show images below a docs root this way):
   * `ASSET_URL_PREFIX` followed by `encodeURIComponent(path)`.
   */
  convertFileSrc(path: string): string;

  window: {
    /** This page's window label: "picker", "updater" or "project-xxxxxxxx". */
    readonly label: string;
    setTitle(title: string): Promise<void>;
    /** A CSS colour such as "#09090b". */
    setBackgroundColor(color: string): Promise<void>;
    setTheme(theme: "light" | "dark" | null): Promise<void>;
    /** Asks to close: close-requested handlers run first and may veto. */
    close(): Promise<void>;
    /** Closes without asking. */
    destroy(): Promise<void>;
    /** Loads this page again without asking (a reload its close-requested handlers put off). */
    reload(): Promise<void>;
    startDragging(): Promise<void>;
    /**
     * The window is about to close, or to load its page again (`reason` "reload": the page goes
     * either way); a handler that calls `preventDefault` puts it off.
     */
    onCloseRequested(
      handler: (event: { reason: "close" | "reload"; preventDefault(): void }) => void | Promise<void>,
    ): Promise<Unlisten>;
    /**
     * A close this page put off (its unsaved-changes prompt) was given up: the window stays. A
     * restart after an update waits for this or for the window to close.
     */
    reportCloseCancelled(): Promise<void>;
    /**
     * How many unsaved drafts this page holds. While there are any, the desktop session is asked
     * to hold a logout, so the unsaved-changes prompt can ask first.
     */
    setUnsavedDrafts(count: number): Promise<void>;
  };
  /**
   * Drafts through an end by a signal: asked by the event "drafts:keep", the page hands its
   * drafts over, and the project's window takes them back when it next opens.
   */
  drafts: {
    keep(root: string, drafts: KeptDraft[]): Promise<void>;
    /** The drafts kept for the project (none: an empty list), no longer kept once answered. */
    takeKept(root: string): Promise<KeptDraft[]>;
  };
  clipboard: {
    /** Puts text on the system clipboard. */
    writeText(text: string): Promise<void>;
  };
  dialog: {
    /** A single folder; null when the user cancels. */
    openFolder(options?: { title?: string; defaultPath?: string }): Promise<string | null>;
  };
  notification: {
    isPermissionGranted(): Promise<boolean>;
    requestPermission(): Promise<"granted" | "denied" | "default">;
    notify(options: { title: string; body?: string }): Promise<void>;
  };
  opener: {
    /** mailto:, tel: and http(s) addresses only; anything else rejects. */
    openUrl(url: string): Promise<void>;
  };
  process: {
    restart(): Promise<void>;
    exit(code?: number): Promise<void>;
  };
  updater: {
    check(): Promise<UpdateInfo | null>;
    downloadAndInstall(onEvent?: (event: UpdaterProgress) => void): Promise<void>;
  };
  deepLink: {
    getCurrent(): Promise<string[] | null>;
  };
  app: {
    getVersion(): Promise<string>;
    getName(): Promise<string>;
    /** The maker's and the Node.js project's addresses, from the program's settings. */
    readonly links: AppLinks;
  };
}

declare global {
  interface Window {
    __bridge?: NativeBridge;
  }
}

/** Every address convertFileSrc answers begins with this; the rest is the encoded file path. */
export const ASSET_URL_PREFIX = "asset://localhost/";

let override: NativeBridge | undefined;

/** Unit tests install an in-memory bridge here; the program's pages never call it. */
export function setBridgeForTests(bridge: NativeBridge | undefined): void {
  override = bridge;
}

export function bridge(): NativeBridge {
  const found = override ?? (typeof window !== "undefined" ? window.__bridge : undefined);
  if (!found) throw new Error("The native bridge is not available in this page.");
  return found;
}
