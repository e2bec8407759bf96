// A workspace store on a fake project, for the store's section tests: `open` builds and starts
// it and lets the first reads land. The store and the disk are live bindings, replaced by every
// `create`; the harness stops the store after each test.
import { afterEach, beforeEach, vi } from "vitest";
import { setBridgeForTests } from "../native/bridge";
import { windowToasts, type ToastRecord } from "../ui/toastRecord";
import { ProjectStore } from "../workspace/store";
import { fakeProject, ROOT, type FakeProject } from "./fakeProject";

export const project = { root: ROOT, display_name: "handbook", has_docs: true };

export let disk: FakeProject;
export let store: ProjectStore;
let stop: (() => void) | undefined;

export async function settle(ms = 0): Promise<void> {
  await vi.advanceTimersByTimeAsync(ms);
}

/** A store on a fresh fake project, not started yet (so a test can set the fake up first). */
export function create(files: Record<string, string>): ProjectStore {
  disk = fakeProject(files);
  store = new ProjectStore(project);
  return store;
}

/** The mount sequence of the store made last. */
export function start(): void {
  stop = store.start();
}

/** What unmounting the workspace does. */
export function unmount(): void {
  stop?.();
  stop = undefined;
}

export async function open(files: Record<string, string>): Promise<ProjectStore> {
  create(files);
  start();
  await settle();
  return store;
}

/** The newest toast of the window's queue; null when none is shown. */
export function lastToast(): ToastRecord | null {
  return windowToasts.getSnapshot().at(-1) ?? null;
}

/** Fake timers around each test of the file, and the store stopped after it. */
export function setUpStoreHarness(): void {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    unmount();
    windowToasts.clear();
    vi.useRealTimers();
    setBridgeForTests(undefined);
  });
}
