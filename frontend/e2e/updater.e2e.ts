// The updater against the real program and a loopback release server: no update, putting an
// update off, installing with progress and restarting as the new build, a tampered package, and
// a window whose close is put off by its page.
import { createHash } from "node:crypto";
import { existsSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, afterEach, beforeAll, describe, expect, it } from "vitest";
import { inPageAsync, invokeOk, screenshot, startApp, switchToLabel, waitFor, type AppSession } from "./harness";
import { installedCopy, makeReleaseKeys, newBuildScript, ReleaseServer, type ReleaseKeys } from "./release-server";

let keys: ReleaseKeys;
let server: ReleaseServer;
let app: AppSession | undefined;
let install: { dir: string; program: string };

const sha = (file: string) => createHash("sha256").update(readFileSync(file)).digest("hex");
const text = async (d: WebDriver) => (await d.findElement(By.css("body")).getAttribute("textContent")) ?? "";

/** The new build: the stand-in script, padded so the download takes many pieces. */
function newBuild(): Buffer {
  return Buffer.concat([Buffer.from(newBuildScript() + "exit 0\n#"), Buffer.alloc(3 * 1024 * 1024, "x"), Buffer.from("\n")]);
}

beforeAll(async () => {
  keys = makeReleaseKeys();
  server = await ReleaseServer.start();
});
afterAll(async () => {
  await server?.close();
  rmSync(keys.dir, { recursive: true, force: true });
});
afterEach(async () => {
  await app?.close();
  app = undefined;
  rmSync(install.dir, { recursive: true, force: true });
  server.holdAfter = null;
  server.trickleMs = null;
});

/** Starts the installed copy pointed at the server; answers the picker's driver. */
async function start(env: Record<string, string> = {}): Promise<WebDriver> {
  install = installedCopy();
  app = await startApp({
    binary: install.program,
    env: {
      VERDALUNE_UPDATE_ENDPOINT: `${server.url}/latest.json`,
      VERDALUNE_UPDATE_PUBKEY: keys.publicKeyFile,
      VD_E2E_RESTART_MARKER: join(install.dir, "restarted"),
      ...env,
    },
  });
  await switchToLabel(app.driver, "picker");
  return app.driver;
}

/** Opens the updater window as "Check for Updates…" does and switches to it. */
async function openUpdater(d: WebDriver): Promise<void> {
  await invokeOk(d, "open_updater_window");
  await switchToLabel(d, "updater");
}

async function labels(d: WebDriver): Promise<string[]> {
  const found: string[] = [];
  for (const handle of await d.getAllWindowHandles()) {
    await d.switchTo().window(handle);
    found.push(await d.executeScript<string>("return window.__bridge.window.label"));
  }
  return found;
}

/** Clicks once the driver's call has returned: the click closes the very window it is in. */
async function clickClosing(d: WebDriver, xpath: string): Promise<void> {
  const button = await d.findElement(By.xpath(xpath));
  try {
    await d.executeScript("const b = arguments[0]; setTimeout(() => b.click(), 0);", button);
  } catch (error) {
    // The window may close before the driver has read the call's answer; what the click did is
    // checked by the caller.
    if (!/Could not parse script result|no such window/i.test(String(error))) throw error;
  }
}

function offerSigned(body: Buffer) {
  const file = join(keys.dir, "package");
  writeFileSync(file, body);
  server.packageBody = body;
  server.offer("0.3.9", keys.sign(file));
}

describe("the updater window", () => {
  it("with no update says so and closes itself after 1.8 s, storing nothing", async () => {
    server.manifest = { version: "0.3.8", platforms: { "linux-x86_64": { url: "x", signature: "untrusted comment: none\n" } } };
    const d = await start();
    const opened = Date.now();
    await openUpdater(d);
    let seen = "";
    await waitFor(async () => (seen = await text(d)).includes("You're on the latest version."), "the latest-version line").catch((e) => {
      throw new Error(`${String(e)}; the page read ${JSON.stringify(seen)}`);
    });
    // The window closes by itself soon; a picture taken too late is no failure of the updater.
    await screenshot(d, "updater-none").catch(() => {});
    await switchToLabel(d, "picker");
    await waitFor(async () => !(await labels(d)).includes("updater"), "the updater window to close", 10_000);
    expect(Date.now() - opened).toBeGreaterThanOrEqual(1_800);
    await switchToLabel(d, "picker");
    expect(await d.executeScript("return localStorage.getItem('fendra-docs-skip-version')")).toBeNull();
  });

  it("Later on an offered update records the version as skipped", async () => {
    offerSigned(newBuild());
    const d = await start();
    await openUpdater(d);
    await waitFor(async () => (await text(d)).includes("Update to 0.3.9"), "the offer");
    expect(await text(d)).toContain("You're on 0.3.8");
    await screenshot(d, "updater-available");
    await clickClosing(d, "//button[text()='Later']");
    await switchToLabel(d, "picker");
    await waitFor(async () => !(await labels(d)).includes("updater"), "the updater window to close");
    await switchToLabel(d, "picker");
    // The updater's window wrote it; another window's storage sees it a moment later.
    await waitFor(
      async () => (await d.executeScript("return localStorage.getItem('fendra-docs-skip-version')")) === "0.3.9",
      "the skipped version in the picker's storage",
    );
  });

  it("a tampered package is refused with the updater's text, and the program stays as it was", async () => {
    offerSigned(newBuild());
    server.packageBody = Buffer.concat([newBuild(), Buffer.from("tampered")]);
    const d = await start();
    const before = sha(install.program);
    await openUpdater(d);
    await waitFor(async () => (await text(d)).includes("Update to 0.3.9"), "the offer");
    await d.findElement(By.xpath("//button[text()='Install and restart']")).click();
    await waitFor(async () => (await text(d)).includes("Couldn't check for updates"), "the error");
    expect(await d.findElement(By.css("[role=alert]")).getAttribute("textContent")).toBe(
      "The update was refused: the signature does not match the package",
    );
    await screenshot(d, "updater-refused");
    expect(sha(install.program)).toBe(before);
    expect(existsSync(join(install.dir, "restarted"))).toBe(false);
    await clickClosing(d, "//button[text()='Close']");
    await switchToLabel(d, "picker");
    expect(await d.executeScript("return localStorage.getItem('fendra-docs-skip-version')")).toBeNull();
  });

  // 1 MiB of 3 MiB, then four bytes a second.
  it.each([
    ["Cancel", { VERDALUNE_DOWNLOAD_STALL_SECONDS: "600" }],
    ["the speed floor", { VERDALUNE_DOWNLOAD_STALL_SECONDS: "2" }],
  ])("a trickling download ends at %s, the program stays as it was with nothing beside it, and it can be tried again", async (how, env) => {
    offerSigned(newBuild());
    server.holdAfter = 1024 * 1024;
    server.trickleMs = 250;
    const d = await start(env);
    const before = sha(install.program);
    await openUpdater(d);
    await waitFor(async () => (await text(d)).includes("Update to 0.3.9"), "the offer");
    await d.findElement(By.xpath("//button[text()='Install and restart']")).click();
    await waitFor(async () => (await text(d)).includes("1.0 / 3.0 MB"), "the first part of the download");
    expect(readdirSync(install.dir).length).toBe(2); // the program and the download beside it
    if (how === "Cancel") {
      await d.executeAsyncScript("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done));");
      await screenshot(d, "updater-trickling");
      await d.findElement(By.xpath("//button[text()='Cancel']")).click();
      await waitFor(async () => (await text(d)).includes("Update to 0.3.9"), "the offer again");
    } else {
      await waitFor(async () => (await text(d)).includes("Couldn't check for updates"), "the failure", 20_000);
      expect(await d.findElement(By.css("[role=alert]")).getAttribute("textContent")).toBe(
        "Could not download the update: download stream: less than 10 KB a second arrived for 2 seconds",
      );
      await screenshot(d, "updater-too-slow");
    }
    expect(sha(install.program)).toBe(before);
    await waitFor(() => readdirSync(install.dir).join() === "verdalune-docs", "nothing left beside the program");

    // Tried again, at full speed this time, it installs.
    server.holdAfter = null;
    server.trickleMs = null;
    await d.findElement(By.xpath(how === "Cancel" ? "//button[text()='Install and restart']" : "//button[text()='Try again']")).click();
    await waitFor(() => sha(install.program) !== before, "the new build in place", 20_000);
  });

  it("installs with progress, waits for a window whose close its page puts off, and restarts as the new build", async () => {
    const build = newBuild();
    offerSigned(build);
    server.holdAfter = 1024 * 1024;
    const d = await start();
    // The picker stands in for a window with unsaved work: it puts its close off until told.
    await inPageAsync(
      d,
      `await window.__bridge.window.onCloseRequested((event) => { event.preventDefault(); window.__closeAsked = (window.__closeAsked || 0) + 1; });`,
    );
    await openUpdater(d);
    await waitFor(async () => (await text(d)).includes("Update to 0.3.9"), "the offer");
    await d.findElement(By.xpath("//button[text()='Install and restart']")).click();
    await waitFor(async () => (await text(d)).includes("1.0 / 3.0 MB"), "the progress of the held download");
    expect(await text(d)).toContain("Installing 0.3.9…");
    expect(await d.findElement(By.css("[data-testid=update-progress]")).getAttribute("style")).toContain("width: 33%");
    await d.executeAsyncScript("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done));");
    await screenshot(d, "updater-installing");
    server.holdAfter = null;
    server.release();

    // Installed; the restart waits for the picker's put-off close.
    await switchToLabel(d, "picker");
    await waitFor(() => d.executeScript("return window.__closeAsked === 1"), "the picker's close request");
    expect(sha(install.program)).toBe(createHash("sha256").update(build).digest("hex"));
    expect(existsSync(join(install.dir, "restarted"))).toBe(false);

    // Giving the close up keeps the program running and says when the update applies.
    await inPageAsync(d, "await window.__bridge.window.reportCloseCancelled();");
    await switchToLabel(d, "updater");
    await waitFor(async () => (await text(d)).includes("The update takes effect at the next start."), "the installed line");
    await screenshot(d, "updater-installed-not-restarted");
    expect(existsSync(join(install.dir, "restarted"))).toBe(false);
  });

  it("restarts once the put-off window closes after all", async () => {
    offerSigned(newBuild());
    const d = await start();
    await inPageAsync(d, `await window.__bridge.window.onCloseRequested((event) => { event.preventDefault(); window.__closeAsked = true; });`);
    await openUpdater(d);
    await waitFor(async () => (await text(d)).includes("Update to 0.3.9"), "the offer");
    await d.findElement(By.xpath("//button[text()='Install and restart']")).click();
    await switchToLabel(d, "picker");
    await waitFor(() => d.executeScript("return window.__closeAsked === true"), "the picker's close request");
    // The page's prompt decided to close: the restart goes on, into the new build.
    // The program may be gone before the driver's answer arrives.
    await d.executeScript("setTimeout(() => window.__bridge.window.destroy(), 100)").catch(() => {});
    const marker = join(install.dir, "restarted");
    // The stand-in creates the file before it writes its line: wait for the line.
    await waitFor(() => existsSync(marker) && readFileSync(marker, "utf8").endsWith("\n"), "the new build to run", 20_000);
    expect(readFileSync(marker, "utf8")).toMatch(/^verdalune-docs 0\.3\.9 --automation/);
  });
});
