// A real git project for the workspace checks: pages with order prefixes, icons in both spellings,
// sub-pages, a commit pushed to a local bare remote, and then a change and a new file on disk so
// the tree has status dots to show.
import { execFileSync, spawnSync } from "node:child_process";
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

/** Runs git in `cwd` with a fixed identity, no system configuration and `home` as HOME. */
export function gitWithHome(cwd: string, home: string, ...args: string[]): string {
  return execFileSync("git", args, {
    cwd,
    encoding: "utf8",
    stdio: ["ignore", "pipe", "pipe"],
    env: {
      PATH: process.env.PATH,
      HOME: home,
      LANG: "C.UTF-8",
      GIT_CONFIG_NOSYSTEM: "1",
      GIT_AUTHOR_NAME: "E2E",
      GIT_AUTHOR_EMAIL: "e2e@example.invalid",
      GIT_COMMITTER_NAME: "E2E",
      GIT_COMMITTER_EMAIL: "e2e@example.invalid",
    },
  });
}

export function git(cwd: string, ...args: string[]): string {
  return gitWithHome(cwd, cwd, ...args);
}

export const COMMITTED: Record<string, string> = {
  "index.md": "---\ntitle: Home\nicon: house\n---\n\n# Home\n\n## Welcome\n",
  "01-guide.md": "---\ntitle: Guide\nicon: BookOpen\n---\n\n# Guide\n",
  "01-guide/01-setup.md": "---\ntitle: Setup\n---\n\n# Setup\n",
  "01-guide/02-usage.md": "---\ntitle: Usage\n---\n\n# Usage\n",
  "02-api.md": "---\ntitle: API\nicon: constructor\n---\n\n# API\n",
  "03-faq.md": "---\ntitle: FAQ\n---\n\n# FAQ\n",
};

export function writePage(root: string, rel: string, text: string): void {
  const file = join(root, ".project/docs", rel);
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, text);
}

/** A committed and pushed project; 02-api.md is then modified and 04-notes.md is new. */
export function makeGitProject(parent: string, name: string): string {
  const remote = join(parent, "remotes", `${name}.git`);
  mkdirSync(remote, { recursive: true });
  git(remote, "init", "-q", "--bare", "-b", "main");
  const root = join(parent, name);
  mkdirSync(join(root, ".project/docs/_assets"), { recursive: true });
  git(root, "init", "-q", "-b", "main");
  for (const [rel, text] of Object.entries(COMMITTED)) writePage(root, rel, text);
  git(root, "add", "--", ".project/docs");
  git(root, "commit", "-q", "-m", "Docs");
  git(root, "remote", "add", "origin", remote);
  git(root, "push", "-q", "-u", "origin", "main");
  writePage(root, "02-api.md", `${COMMITTED["02-api.md"]}\nChanged.\n`);
  writePage(root, "04-notes.md", "---\ntitle: Notes\n---\n\n# Notes\n");
  return root;
}

/** The page files under a docs root, docs-relative, sorted. */
export function pagesOnDisk(docs: string): string[] {
  const out = spawnSync("find", [".", "-name", "*.md"], { cwd: docs, encoding: "utf8" });
  return out.stdout
    .split("\n")
    .filter(Boolean)
    .map((p) => p.replace(/^\.\//, ""))
    .sort();
}
