// An in-memory bridge for unit and component tests: commands answer from a table of handlers,
// events reach the listeners registered through it, and every call is recorded.
import type { BridgeEvent, KeptDraft, NativeBridge, UpdateInfo } from "../native/bridge";

type Handler = (args: Record<string, unknown>) => unknown;

export interface FakeBridge extends NativeBridge {
  /** Every command call, in order. */
  calls: { command: string; args: Record<string, unknown> }[];
  callsOf(command: string): Record<string, unknown>[];
  /** Answers of commands: a function of the arguments (a throw rejects), or a fixed value. */
  handle(command: string, answer: Handler): void;
  handle(command: string, answer: unknown): void;
  fire(event: string, payload?: unknown): void;
  listenerCount(event: string): number;
  windowCalls: { method: string; arg?: unknown }[];
  opened: string[];
  folderChoice: string | null;
  updateOffer: UpdateInfo | null | Error;
  /** What the copy buttons put on the clipboard, in order. */
  copied: string[];
  clipboardFails: boolean;
  /** The drafts kept by project root, as the native side keeps them. */
  keptDrafts: Map<string, KeptDraft[]>;
}

export function createFakeBridge(label = "picker"): FakeBridge {
  const handlers = new Map<string, Handler>();
  const listeners = new Map<string, Set<(event: BridgeEvent<unknown>) => void>>();

  const fake: FakeBridge = {
    calls: [],
    windowCalls: [],
    opened: [],
    folderChoice: null,
    updateOffer: null,
    copied: [],
    clipboardFails: false,
    keptDrafts: new Map(),
    callsOf: (command) => fake.calls.filter((c) => c.command === command).map((c) => c.args),
    handle(command: string, answer: unknown) {
      handlers.set(command, typeof answer === "function" ? (answer as Handler) : () => answer);
    },
    fire(event, payload) {
      for (const listener of [...(listeners.get(event) ?? [])]) listener({ event, payload });
    },
    listenerCount: (event) => listeners.get(event)?.size ?? 0,

    async invoke<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
      fake.calls.push({ command, args });
      const handler = handlers.get(command);
      if (!handler) throw `Command ${command} not found`;
      return (await handler(args)) as T;
    },
    async listen<T>(event: string, handler: (event: BridgeEvent<T>) => void) {
      const set = listeners.get(event) ?? new Set();
      listeners.set(event, set);
      const entry = handler as (event: BridgeEvent<unknown>) => void;
      set.add(entry);
      return () => void set.delete(entry);
    },
    async emit(event, payload) {
      fake.fire(event, payload);
    },
    convertFileSrc: (path) => `asset://localhost/${encodeURIComponent(path)}`,

    window: {
      label,
      setTitle: async (title) => void fake.windowCalls.push({ method: "setTitle", arg: title }),
      setBackgroundColor: async (color) =>
        void fake.windowCalls.push({ method: "setBackgroundColor", arg: color }),
      setTheme: async (theme) => void fake.windowCalls.push({ method: "setTheme", arg: theme }),
      close: async () => void fake.windowCalls.push({ method: "close" }),
      destroy: async () => void fake.windowCalls.push({ method: "destroy" }),
      reload: async () => void fake.windowCalls.push({ method: "reload" }),
      startDragging: async () => void fake.windowCalls.push({ method: "startDragging" }),
      onCloseRequested: async () => () => {},
      reportCloseCancelled: async () => void fake.windowCalls.push({ method: "reportCloseCancelled" }),
      setUnsavedDrafts: async (count) => void fake.windowCalls.push({ method: "setUnsavedDrafts", arg: count }),
    },
    drafts: {
      keep: async (root, drafts) => {
        if (drafts.length > 0) fake.keptDrafts.set(root, drafts);
        else fake.keptDrafts.delete(root);
      },
      takeKept: async (root) => {
        const kept = fake.keptDrafts.get(root) ?? [];
        fake.keptDrafts.delete(root);
        return kept;
      },
    },
    clipboard: {
      writeText: async (text) => {
        if (fake.clipboardFails) throw "The clipboard is not available.";
        fake.copied.push(text);
      },
    },
    dialog: {
      openFolder: async () => fake.folderChoice,
    },
    notification: {
      isPermissionGranted: async () => true,
      requestPermission: async () => "granted",
      notify: async () => {},
    },
    opener: {
      openUrl: async (url) => void fake.opened.push(url),
    },
    process: { restart: async () => {}, exit: async () => {} },
    updater: {
      check: async () => {
        if (fake.updateOffer instanceof Error) throw fake.updateOffer;
        return fake.updateOffer;
      },
      downloadAndInstall: async () => {},
    },
    deepLink: { getCurrent: async () => null },
    app: {
      getVersion: async () => "0.3.8",
      getName: async () => "Verdalune Docs",
      links: {
        help: "https://verdalune.cloud/docs",
        website: "https://verdalune.cloud",
        issues: "https://verdalune.cloud/issues",
        nodeDownload: "https://nodejs.org/en/download",
      },
    },
  };
  return fake;
}
