// An in-memory host for the workspace's git operations: merge state in a plain object, every
// other step a spy.
import { vi } from "vitest";
import type { HeldStash } from "../native/types";
import type { GitMergeFields, GitSyncHost } from "../workspace/store";

export type MemoryGitHost = GitSyncHost & { state: GitMergeFields; held: HeldStash | null } & {
  [K in
    | "saveAllDrafts"
    | "refreshStatus"
    | "refreshSync"
    | "reloadDocs"
    | "toast"
    | "notify"
    | "pageWritten"
    | "openForResolving"
    | "currentPage"
    | "checkHeldStash"]: ReturnType<typeof vi.fn>;
};

export function memoryGitHost(patch: Partial<GitSyncHost> = {}): MemoryGitHost {
  const host: Record<string, unknown> & { state: GitMergeFields; held: HeldStash | null } = {
    state: { conflictingFiles: [], resolved: [], conflictListOpen: false, pullDialogOpen: false } as GitMergeFields,
    held: null,
    projectRoot: "/p",
    displayName: "Handbook",
    saveAllDrafts: vi.fn(async () => true),
    refreshStatus: vi.fn(async () => {}),
    refreshSync: vi.fn(async () => null),
    reloadDocs: vi.fn(async () => {}),
    toast: vi.fn(),
    notify: vi.fn(),
    merge: (): GitMergeFields => host.state,
    setMerge: (next: Partial<GitMergeFields>): void => {
      host.state = { ...host.state, ...next };
    },
    currentPage: vi.fn((): { path: string; text: string } | null => null),
    pageWritten: vi.fn(),
    openForResolving: vi.fn(),
    heldStash: (): HeldStash | null => host.held,
    setHeldStash: (held: HeldStash | null): void => {
      host.held = held;
    },
    checkHeldStash: vi.fn(async () => {}),
    ...patch,
  };
  return host as unknown as MemoryGitHost;
}
