// Starts the real program under WebKitWebDriver with a throw-away home and gives a WebDriver for
// it. The display comes from the environment (run.sh starts Xvfb); every session gets its own
// HOME and XDG folders, so nothing touches the real home folder.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { Capabilities, WebDriver } from "selenium-webdriver";
import { Executor, HttpClient } from "selenium-webdriver/http";

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, "../..");
export const programPath = process.env.VD_PROGRAM ?? join(repoRoot, "build/bin/verdalune-docs");
export const artifactsDir = process.env.VD_ARTIFACTS ?? join(repoRoot, "build/test-artifacts");

export interface AppSession {
  driver: WebDriver;
  /** The temporary home folder of this run (HOME); XDG folders live below it. */
  home: string;
  /** The environment the program runs in (a later launch of the program needs the same). */
  env: NodeJS.ProcessEnv;
  /** Ends the program and the driver and removes the temporary folders (unless `keepHome`). */
  close(options?: { keepHome?: boolean }): Promise<void>;
}

export interface StartOptions {
  /** Extra program arguments after --automation (a folder opens its project window). */
  args?: string[];
  /** Reuse a home folder from an earlier session (to check what persists). */
  home?: string;
  /** VERDALUNE_* setting overrides (honoured under --automation only). */
  env?: Record<string, string>;
  /** Another copy of the program to run (the updater replaces the file it runs from). */
  binary?: string;
}

// Drivers still running when the test process ends (a hook that timed out never reaches close)
// are ended with it, and take the program with them.
const liveDrivers = new Set<ChildProcess>();
process.on("exit", () => {
  for (const child of liveDrivers) child.kill("SIGKILL");
});

async function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const address = server.address();
      const port = typeof address === "object" && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

/** Polls `condition` until it answers a truthy value or `timeoutMs` has passed. */
export async function waitFor<T>(
  condition: () => Promise<T> | T,
  description: string,
  timeoutMs = 15_000,
  intervalMs = 100,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  let lastError: unknown;
  for (;;) {
    try {
      const value = await condition();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      const cause = lastError ? ` (last error: ${String(lastError)})` : "";
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${description}${cause}`);
    }
    await new Promise((r) => setTimeout(r, intervalMs));
  }
}

async function waitForDriver(port: number, driverProcess: ChildProcess): Promise<void> {
  await waitFor(async () => {
    if (driverProcess.exitCode !== null) throw new Error("WebKitWebDriver ended");
    const res = await fetch(`http://127.0.0.1:${port}/status`);
    return res.ok;
  }, "WebKitWebDriver to listen", 15_000);
}

export function makeHome(): string {
  const home = mkdtempSync(join(tmpdir(), "vd-e2e-home-"));
  for (const sub of [".config", ".local/share", ".cache", "runtime"]) mkdirSync(join(home, sub), { recursive: true });
  return home;
}

/** What a program of a run sees: the display, and a throw-away home with its XDG folders. */
export function sessionEnvironment(home: string): NodeJS.ProcessEnv {
  const runtime = join(home, "runtime");
  return {
    PATH: process.env.PATH,
    DISPLAY: process.env.DISPLAY,
    LANG: "C.UTF-8",
    HOME: home,
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_CACHE_HOME: join(home, ".cache"),
    XDG_RUNTIME_DIR: runtime,
    // No desktop session: no bus (so nothing autolaunches one, nor a portal), no accessibility
    // bus, no GPU.
    DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(runtime, "no-bus")}`,
    GTK_USE_PORTAL: "0",
    NO_AT_BRIDGE: "1",
    LIBGL_ALWAYS_SOFTWARE: "1",
  };
}

export async function startApp(options: StartOptions = {}): Promise<AppSession> {
  const home = options.home ?? makeHome();
  const runtime = join(home, "runtime");
  mkdirSync(runtime, { recursive: true, mode: 0o700 });
  const port = await freePort();
  const env: NodeJS.ProcessEnv = { ...sessionEnvironment(home), ...options.env };
  const driverProcess = spawn("WebKitWebDriver", [`--port=${port}`, "--host=127.0.0.1"], {
    env,
    stdio: ["ignore", "pipe", "pipe"],
  });
  liveDrivers.add(driverProcess);
  driverProcess.once("exit", () => liveDrivers.delete(driverProcess));
  const log: string[] = [];
  driverProcess.stdout?.on("data", (d: Buffer) => log.push(d.toString()));
  driverProcess.stderr?.on("data", (d: Buffer) => log.push(d.toString()));
  try {
    await waitForDriver(port, driverProcess);
  } catch (error) {
    driverProcess.kill("SIGKILL");
    throw new Error(`${String(error)}\n${log.join("")}`);
  }
  let driver: WebDriver;
  try {
    // No browser name: WebKitWebDriver starts the binary it is given.
    const capabilities = new Capabilities({
      "webkitgtk:browserOptions": {
        binary: options.binary ?? programPath,
        args: ["--automation", ...(options.args ?? [])],
      },
    });
    const executor = new Executor(new HttpClient(`http://127.0.0.1:${port}`));
    driver = await WebDriver.createSession(executor, capabilities);
  } catch (error) {
    driverProcess.kill("SIGKILL");
    throw new Error(`the WebDriver session did not start: ${String(error)}\n${log.join("")}`);
  }
  await driver.manage().setTimeouts({ script: 30_000 });
  return {
    driver,
    home,
    env,
    async close(closeOptions = {}) {
      try {
        await driver.quit();
      } catch {
        // the program may already have ended
      }
      driverProcess.kill("SIGTERM");
      await new Promise((r) => (driverProcess.exitCode !== null ? r(null) : driverProcess.once("exit", r)));
      // What the driver and the program wrote, for reading after a failed run; a crash goes to
      // the run's own output too.
      const written = log.join("");
      if (written) {
        mkdirSync(artifactsDir, { recursive: true });
        writeFileSync(join(artifactsDir, `session-${port}.log`), written);
        if (written.includes("fatal signal")) console.error(written);
      }
      if (!closeOptions.keepHome && !options.home) {
        try {
          rmSync(home, { recursive: true, force: true });
        } catch (error) {
          console.warn(`could not remove ${home}: ${String(error)}`);
        }
      }
    },
  };
}

export type BridgeOutcome<T> = { ok: true; value: T } | { ok: false; error: string };

/** Calls window.__bridge.invoke in the current window; answers the outcome, never throws. */
export async function invoke<T = unknown>(
  driver: WebDriver,
  command: string,
  args: Record<string, unknown> = {},
): Promise<BridgeOutcome<T>> {
  return driver.executeAsyncScript<BridgeOutcome<T>>(
    `const done = arguments[arguments.length - 1];
     window.__bridge.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: typeof error === "string" ? error : "non-text rejection: " + String(error) }));`,
    command,
    args,
  );
}

/** Like invoke, but the value itself; a rejection fails with its text. */
export async function invokeOk<T = unknown>(
  driver: WebDriver,
  command: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const outcome = await invoke<T>(driver, command, args);
  if (!outcome.ok) throw new Error(`${command} was rejected: ${outcome.error}`);
  return outcome.value;
}

/** Runs an async function body in the page; `done` is its callback. */
export async function inPage<T>(driver: WebDriver, body: string, ...args: unknown[]): Promise<T> {
  return driver.executeAsyncScript<T>(`const done = arguments[arguments.length - 1]; ${body}`, ...args);
}

/** Switches the driver to the window whose page has `label`; answers its handle. */
export async function switchToLabel(driver: WebDriver, label: string, timeoutMs = 15_000): Promise<string> {
  return waitFor<string | null>(
    async () => {
      for (const handle of await driver.getAllWindowHandles()) {
        await driver.switchTo().window(handle);
        const found = await driver.executeScript<string | null>(
          "return window.__bridge ? window.__bridge.window.label : null;",
        );
        if (found === label) return handle;
      }
      return null;
    },
    `a window labelled ${label}`,
    timeoutMs,
  ) as Promise<string>;
}

export async function screenshot(driver: WebDriver, name: string): Promise<string> {
  mkdirSync(artifactsDir, { recursive: true });
  const file = join(artifactsDir, `${name}.png`);
  writeFileSync(file, Buffer.from(await driver.takeScreenshot(), "base64"));
  return file;
}

/** A project folder with a docs root and one page, in a fresh temporary folder. */
export function makeProject(parent: string, name: string): string {
  const root = join(parent, name);
  mkdirSync(join(root, ".project/docs/_assets"), { recursive: true });
  writeFileSync(join(root, ".project/docs/index.md"), "# Welcome\n");
  return root;
}

/**
 * Runs an async function body in the page (it may use `await` and `arguments`) and answers what
 * it returns; a throw in the page fails here with its text.
 */
export async function inPageAsync<T>(driver: WebDriver, body: string, ...args: unknown[]): Promise<T> {
  const outcome = await driver.executeAsyncScript<{ ok: boolean; value?: T; error?: string }>(
    `const done = arguments[arguments.length - 1];
     const args = Array.from(arguments).slice(0, -1);
     (async function () { ${body} }).apply(null, args).then(
       (value) => done({ ok: true, value: value === undefined ? null : value }),
       (error) => done({ ok: false, error: typeof error === "string" ? error : String(error && error.stack || error) }));`,
    ...args,
  );
  if (!outcome.ok) throw new Error(`page script failed: ${outcome.error}`);
  return outcome.value as T;
}

/** Presses the window's theme toggle, as a user does, until the window shows `theme`. */
export async function showTheme(driver: WebDriver, theme: "light" | "dark"): Promise<void> {
  const mode = () => driver.executeScript<string>("return document.querySelector('button[title$=\"(click to cycle)\"]').getAttribute('aria-label');");
  const shows = () => driver.executeScript<boolean>("return document.documentElement.classList.contains('dark') === arguments[0];", theme === "dark");
  // The toggle cycles through three modes; each press is waited for before the next, so no press
  // lands while the last one is still being applied.
  for (let press = 0; press < 3 && !(await shows()); press++) {
    const before = await mode();
    await driver.executeScript("document.querySelector('button[title$=\"(click to cycle)\"]').click();");
    await waitFor(async () => (await mode()) !== before, "the theme toggle to take the press");
  }
  await waitFor(shows, `the ${theme} theme`);
}
