// Real git working trees for the start-screen checks: an up-to-date project, one with unpushed
// commits, one in the middle of a merge, a working tree without docs and a folder outside git.
import { mkdirSync, realpathSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { gitWithHome } from "./workspace-fixtures";

export interface StartFixtures {
  work: string;
  handbook: string;
  ahead: string;
  merging: string;
  bare: string;
  loose: string;
  /** Recent entries whose folders no longer exist. */
  moved: string;
  gone: string;
}

const git = gitWithHome;

function commitPage(root: string, home: string, file: string, text: string, message: string): void {
  writeFileSync(join(root, ".project/docs", file), text);
  git(root, home, "add", "--", ".project/docs");
  git(root, home, "commit", "-q", "-m", message);
}

/** A working tree with docs that tracks its own bare remote and is in step with it. */
function trackedProject(work: string, home: string, name: string): string {
  const remote = join(work, "remotes", `${name}.git`);
  mkdirSync(remote, { recursive: true });
  git(remote, home, "init", "-q", "--bare", "-b", "main");
  const root = join(work, name);
  mkdirSync(join(root, ".project/docs"), { recursive: true });
  git(root, home, "init", "-q", "-b", "main");
  commitPage(root, home, "index.md", `---\ntitle: ${name}\n---\n\n# ${name}\n`, "First page");
  git(root, home, "remote", "add", "origin", remote);
  git(root, home, "push", "-q", "-u", "origin", "main");
  return root;
}

export function makeStartFixtures(home: string): StartFixtures {
  const work = join(realpathSync(home), "work");
  mkdirSync(work, { recursive: true });

  const handbook = trackedProject(work, home, "handbook");

  const ahead = trackedProject(work, home, "ahead");
  commitPage(ahead, home, "01-setup.md", "# Setup\n", "Setup page");
  commitPage(ahead, home, "02-usage.md", "# Usage\n", "Usage page");

  const merging = trackedProject(work, home, "merging");
  git(merging, home, "checkout", "-q", "-b", "other");
  commitPage(merging, home, "index.md", "# Theirs\n", "Their change");
  git(merging, home, "checkout", "-q", "main");
  commitPage(merging, home, "index.md", "# Ours\n", "Our change");
  try {
    git(merging, home, "merge", "-q", "other");
  } catch {
    // The conflict is the point: the merge stays in progress.
  }

  const bare = join(work, "bare");
  mkdirSync(bare, { recursive: true });
  git(bare, home, "init", "-q", "-b", "main");
  writeFileSync(join(bare, "README.md"), "No docs here yet.\n");

  // Beside the working trees, in no git tree at all.
  const loose = join(realpathSync(home), "loose");
  mkdirSync(loose, { recursive: true });

  return { work, handbook, ahead, merging, bare, loose, moved: join(work, "moved-away"), gone: join(work, "deleted") };
}

/** Writes the recents file the way the program keeps it. */
export function writeRecents(home: string, entries: { path: string; pinned?: boolean }[]): void {
  const folder = join(home, ".verdalune/docs-app");
  mkdirSync(folder, { recursive: true });
  const list = entries.map(({ path, pinned }, i) => ({
    path,
    display_name: path.split("/").at(-1),
    last_opened_at: new Date(Date.UTC(2026, 11, 1, 12, 0, 0) - i * 60_000).toISOString(),
    pinned: pinned ?? false,
  }));
  writeFileSync(join(folder, "recent.json"), JSON.stringify(list, null, 2));
}

export function recentsFile(home: string): string {
  return join(home, ".verdalune/docs-app/recent.json");
}
