// A project that publishes to a bare remote on disk, and a second clone of it that plays the
// teammate: commits pushed from there are what the project window has to pull.
import { execFileSync } from "node:child_process";
import { chmodSync, existsSync, mkdirSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

export interface SyncedProject {
  /** The bare remote both clones push to. */
  remote: string;
  /** The clone the program opens. */
  root: string;
  /** The teammate's clone. */
  theirs: string;
  /** Runs git in a folder and answers its output. */
  git(cwd: string, ...args: string[]): string;
  /** Writes files (project-relative) in a clone. */
  write(cwd: string, files: Record<string, string>): void;
  read(cwd: string, file: string): string;
  /**
   * Writes, commits and pushes from the teammate's clone; `commits` above 1 adds commits that
   * each store an asset, so the window is that many commits behind (it opens its pull dialog by
   * itself once per new count).
   */
  teammatePushes(files: Record<string, string>, message: string, commits?: number): void;
  /**
   * Has the remote turn every push down with a `pre-receive` hook that prints `lines` (as a
   * protected branch or a size policy does); null takes the hook away.
   */
  refusePushes(lines: string[] | null): void;
  /**
   * Routes the project's remote through an ssh command that, once armed, holds every connection
   * until it is opened, so a test can act while a pull of the program is under way.
   */
  gate(): RemoteGate;
}

export interface RemoteGate {
  /** From now on connections wait. */
  arm(): void;
  /** A held connection has arrived. */
  holding(): boolean;
  open(): void;
  /** The remote as it was. */
  remove(): void;
}

const DOCS = ".project/docs";

export function makeSyncedProject(parent: string, name = "handbook"): SyncedProject {
  const base = join(realpathSync(parent), `${name}-git`);
  const remote = join(base, `${name}.git`);
  const root = join(base, name);
  const theirs = join(base, `${name}-teammate`);
  mkdirSync(remote, { recursive: true });

  const git = (cwd: string, ...args: string[]) =>
    execFileSync("git", args, {
      cwd,
      encoding: "utf8",
      stdio: ["ignore", "pipe", "pipe"],
      env: { PATH: process.env.PATH, HOME: base, LANG: "C.UTF-8", GIT_CONFIG_NOSYSTEM: "1" },
    });
  const write = (cwd: string, files: Record<string, string>) => {
    for (const [file, text] of Object.entries(files)) {
      mkdirSync(dirname(join(cwd, file)), { recursive: true });
      writeFileSync(join(cwd, file), text);
    }
  };
  const identify = (cwd: string, who: string) => {
    git(cwd, "config", "user.name", who);
    git(cwd, "config", "user.email", `${who.toLowerCase()}@example.invalid`);
  };

  git(remote, "init", "-q", "--bare", "-b", "main");
  mkdirSync(root, { recursive: true });
  git(root, "init", "-q", "-b", "main");
  identify(root, "Ada");
  write(root, {
    [`${DOCS}/index.md`]: "---\ntitle: Handbook\n---\n\n# Handbook\n\nWelcome to the team.\n",
    [`${DOCS}/01-guide.md`]: "# Guide\n\nStep one.\n\nStep two.\n",
    [`${DOCS}/02-faq.md`]: "# FAQ\n\nAsk away.\n",
    [`${DOCS}/_assets/.keep`]: "",
    "src/app.ts": "export const answer = 42;\n",
  });
  git(root, "add", "-A");
  git(root, "commit", "-q", "-m", "Start the handbook");
  git(root, "remote", "add", "origin", remote);
  git(root, "push", "-q", "-u", "origin", "main");

  git(base, "clone", "-q", remote, theirs);
  let fillers = 0;
  identify(theirs, "Grace");

  const gate = (): RemoteGate => {
    const dir = join(base, "gate");
    rmSync(dir, { recursive: true, force: true });
    mkdirSync(dir, { recursive: true });
    const script = join(dir, "ssh");
    writeFileSync(
      script,
      [
        "#!/bin/sh",
        `if [ -e '${dir}/armed' ]; then`,
        `  : > '${dir}/holding'`,
        `  while [ ! -e '${dir}/open' ]; do sleep 0.05; done`,
        "fi",
        'for last; do :; done',
        'exec sh -c "$last"',
        "",
      ].join("\n"),
    );
    chmodSync(script, 0o755);
    git(root, "config", "core.sshCommand", script);
    git(root, "config", "ssh.variant", "simple");
    git(root, "remote", "set-url", "origin", `ssh://gate${remote}`);
    return {
      arm: () => writeFileSync(join(dir, "armed"), ""),
      holding: () => existsSync(join(dir, "holding")),
      open: () => writeFileSync(join(dir, "open"), ""),
      remove() {
        git(root, "remote", "set-url", "origin", remote);
        git(root, "config", "--unset", "core.sshCommand");
        git(root, "config", "--unset", "ssh.variant");
        rmSync(dir, { recursive: true, force: true });
      },
    };
  };

  const hook = join(remote, "hooks", "pre-receive");
  const refusePushes = (lines: string[] | null) => {
    if (lines === null) {
      rmSync(hook, { force: true });
      return;
    }
    mkdirSync(dirname(hook), { recursive: true });
    const quoted = lines.map((line) => `echo '${line.replace(/'/g, "'\\''")}' >&2`);
    writeFileSync(hook, ["#!/bin/sh", ...quoted, "exit 1", ""].join("\n"));
    chmodSync(hook, 0o755);
  };

  return {
    remote,
    root,
    theirs,
    git,
    write,
    gate,
    refusePushes,
    read: (cwd, file) => readFileSync(join(cwd, file), "utf8"),
    teammatePushes(files, message, commits = 1) {
      git(theirs, "pull", "-q", "--ff-only");
      write(theirs, files);
      git(theirs, "add", "-A");
      git(theirs, "commit", "-q", "-m", message);
      for (let extra = 1; extra < commits; extra++) {
        fillers += 1;
        write(theirs, { [`${DOCS}/_assets/teammate-${fillers}.txt`]: `${message}, part ${extra + 1}\n` });
        git(theirs, "add", "-A");
        git(theirs, "commit", "-q", "-m", `${message}, part ${extra + 1}`);
      }
      git(theirs, "push", "-q");
    },
  };
}
