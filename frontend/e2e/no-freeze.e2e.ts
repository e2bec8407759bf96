// Blocking work never freezes the program: a push to a remote that accepts and never answers runs
// while other commands answer and the window paints, and ends at the network time limit; one
// project's git commands run one at a time in call order.
import { execFileSync } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { createServer, type Server, type Socket } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { makeSyncedProject, type SyncedProject } from "./git-fixtures";
import { type AppSession, inPage, invokeOk, screenshot, startApp, switchToLabel, waitFor } from "./harness";

const LIMIT_SECONDS = 4;

let app: AppSession;
let work: string;
let project: SyncedProject;
let silent: Server;
const held: Socket[] = [];
let gitLog: string;

function realGit(): string {
  return execFileSync("sh", ["-c", "command -v git"], { encoding: "utf8" }).trim();
}

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-freeze-")));
  // Accepts every connection and never writes a byte back.
  silent = createServer((socket) => held.push(socket));
  await new Promise<void>((resolve) => silent.listen(0, "127.0.0.1", resolve));
  const address = silent.address();
  const port = typeof address === "object" && address ? address.port : 0;

  project = makeSyncedProject(work);
  project.git(project.root, "remote", "set-url", "origin", `http://127.0.0.1:${port}/handbook.git`);
  project.write(project.root, { ".project/docs/03-news.md": "# News\n" });
  project.git(project.root, "add", "-A");
  project.git(project.root, "commit", "-q", "-m", "News");

  // A git on PATH that records when each run starts and ends, then does the real work.
  const bin = join(work, "bin");
  gitLog = join(work, "git-runs.log");
  mkdirSync(bin);
  writeFileSync(
    join(bin, "git"),
    `#!/bin/sh\necho "start $$" >> "${gitLog}"\nsleep 0.1\n"${realGit()}" "$@"\nrc=$?\necho "end $$" >> "${gitLog}"\nexit $rc\n`,
  );
  chmodSync(join(bin, "git"), 0o755);
  writeFileSync(gitLog, "");

  app = await startApp({
    env: { PATH: `${bin}:${process.env.PATH}`, VERDALUNE_NETWORK_TIME_LIMIT_SECONDS: String(LIMIT_SECONDS) },
  });
  await switchToLabel(app.driver, "picker");
});

afterAll(async () => {
  await app?.close();
  for (const socket of held) socket.destroy();
  silent?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

interface PushProbe {
  settled: boolean;
  outcome: { ok: boolean; value?: unknown; error?: string } | null;
  frames: number;
}

describe("a push to a silent remote", () => {
  it("leaves every other command and the window's painting free, and ends at the time limit", async () => {
    const d = app.driver;
    // Starts the push and counts animation frames until it settles.
    await inPage(
      d,
      `const probe = { settled: false, outcome: null, frames: 0 };
       window.__pushProbe = probe;
       const tick = () => { probe.frames += 1; if (!probe.settled) requestAnimationFrame(tick); };
       requestAnimationFrame(tick);
       window.__bridge.invoke("git_push", { projectRoot: arguments[0] }).then(
         (value) => { probe.settled = true; probe.outcome = { ok: true, value }; },
         (error) => { probe.settled = true; probe.outcome = { ok: false, error: String(error) }; });
       done(null);`,
      project.root,
    );
    const probe = () => d.executeScript<PushProbe>("return window.__pushProbe;");
    // The push is on its way: git has connected to the silent server.
    await waitFor(() => held.length > 0, "git to connect to the silent remote");

    const framesBefore = (await probe()).frames;
    const recents = await invokeOk<unknown[]>(d, "list_recent");
    const docs = await invokeOk<{ rel_path: string }[]>(d, "list_docs", { projectRoot: project.root });
    const windows = await invokeOk<{ label: string }[]>(d, "list_open_windows");
    await waitFor(async () => (await probe()).frames > framesBefore + 3, "the window to keep painting");
    const during = await probe();
    await screenshot(d, "no-freeze-during-push");

    expect(Array.isArray(recents)).toBe(true);
    expect(docs.map((doc) => doc.rel_path)).toContain("03-news.md");
    expect(windows.map((w) => w.label)).toContain("picker");
    // All of that happened while the push was still running.
    expect(during.settled).toBe(false);

    const ended = await waitFor(
      async () => {
        const now = await probe();
        return now.settled ? now : null;
      },
      "the push to reach its time limit",
      LIMIT_SECONDS * 1000 + 20_000,
    );
    expect(ended.outcome?.ok).toBe(false);
    const failure = JSON.parse(ended.outcome?.error ?? "{}") as { kind?: string; message?: string };
    expect(failure.kind).toBe("network");
    expect(failure.message).toContain(`time limit of ${LIMIT_SECONDS} seconds`);
  }, 60_000);
});

describe("one project's git commands", () => {
  it("run one at a time and answer in call order", async () => {
    const d = app.driver;
    writeFileSync(gitLog, "");
    const order = await inPage<string[]>(
      d,
      `const root = arguments[0];
       const answered = [];
       const calls = [
         ["git_status", { projectRoot: root }],
         ["git_log", { projectRoot: root, limit: 5 }],
         ["git_merge_state", { projectRoot: root }],
         ["git_last_commit", { projectRoot: root }],
       ];
       Promise.all(calls.map(([name, args]) =>
         window.__bridge.invoke(name, args).then(() => answered.push(name), () => answered.push(name + " failed"))))
         .then(() => done(answered));`,
      project.root,
    );
    expect(order).toEqual(["git_status", "git_log", "git_merge_state", "git_last_commit"]);

    const lines = readFileSync(gitLog, "utf8").trim().split("\n");
    expect(lines.length).toBeGreaterThanOrEqual(8);
    // Every run ends before the next one starts.
    for (let i = 0; i < lines.length; i += 2) {
      const pid = lines[i].split(" ")[1];
      expect([lines[i], lines[i + 1]]).toEqual([`start ${pid}`, `end ${pid}`]);
    }
  }, 60_000);
});
