// A project on an in-memory disk behind the fake bridge: pages are listed, read, written,
// created, moved and deleted as the native side would, closely enough for workspace tests.
import { setBridgeForTests } from "../native/bridge";
import type { GitStatusEntry, SyncStatus } from "../native/types";
import { pages } from "./docEntries";
import { createFakeBridge, type FakeBridge } from "./fakeBridge";

export const ROOT = "/work/proj";

export interface FakeProject {
  bridge: FakeBridge;
  files: Map<string, string>;
  status: GitStatusEntry[];
  sync: SyncStatus;
  /** Makes the next writes of this path fail with the text. */
  failWrites: Map<string, string>;
  writesOf(path: string): string[];
}

function listOrder(paths: string[]): string[] {
  return [...paths].sort((a, b) => {
    if (a === "index.md") return -1;
    if (b === "index.md") return 1;
    return a < b ? -1 : a > b ? 1 : 0;
  });
}

export function fakeProject(initial: Record<string, string>): FakeProject {
  const bridge = createFakeBridge("project-1234abcd");
  const project: FakeProject = {
    bridge,
    files: new Map(Object.entries(initial)),
    status: [],
    sync: { branch: "main", upstream: "origin/main", ahead: 0, behind: 0, fetched: false, fetch_error: null },
    failWrites: new Map(),
    writesOf: (path) => bridge.callsOf("write_doc").filter((a) => a.relPath === path).map((a) => String(a.content)),
  };
  bridge.handle("list_docs", () => pages(...listOrder([...project.files.keys()])));
  bridge.handle("read_doc", ({ relPath }) => {
    const text = project.files.get(String(relPath));
    if (text === undefined) throw `read ${String(relPath)}: No such file or directory (os error 2)`;
    return text;
  });
  bridge.handle("write_doc", ({ relPath, content, expectedBase }) => {
    const path = String(relPath);
    const failure = project.failWrites.get(path);
    if (failure) throw failure;
    // As the page queue does it: compared and written in one step.
    if (expectedBase !== undefined && project.files.get(path) !== expectedBase) {
      const kind = project.files.has(path) ? "changed_on_disk" : "deleted_on_disk";
      throw JSON.stringify({ kind, message: `${path} ${kind === "changed_on_disk" ? "changed" : "was deleted"} on disk since the draft began`, files: [path] });
    }
    project.files.set(path, String(content));
    return null;
  });
  bridge.handle("watch_project", null);
  bridge.handle("unwatch_project", null);
  bridge.handle("git_status", () => project.status);
  bridge.handle("git_last_commit", null);
  bridge.handle("git_sync_status", () => project.sync);
  bridge.handle("git_merge_state", { in_progress: false, conflicting_files: [] });
  bridge.handle("git_held_stash", null);
  bridge.handle("delete_doc", ({ relPath }) => {
    const path = String(relPath);
    const stem = path.replace(/\.md$/, "");
    const removed = [path];
    project.files.delete(path);
    if ([...project.files.keys()].some((p) => p.startsWith(`${stem}/`))) removed.push(`${stem}/`);
    for (const p of [...project.files.keys()]) if (p.startsWith(`${stem}/`)) project.files.delete(p);
    return removed;
  });
  bridge.handle("reveal_path", null);
  setBridgeForTests(bridge);
  return project;
}
