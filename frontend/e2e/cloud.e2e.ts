// The start screen's cloud pieces against the real program with a stand-in command-line tool and
// npm: signing in (to success, and to the end of the polling), cloning with the filter, the tool
// install dialog with and without a download length, the copy button on the system clipboard,
// and the tool-update dialog for a tool that is too old.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterEach, describe, expect, it } from "vitest";
import { makeFakeCli, type FakeCli } from "./fake-cli";
import { inPageAsync, makeHome, screenshot, startApp, switchToLabel, waitFor, type AppSession } from "./harness";

let app: AppSession | undefined;
let server: Server | undefined;
afterEach(async () => {
  await app?.close();
  app = undefined;
  server?.closeAllConnections();
  server?.close();
  server = undefined;
});

const bodyText = async (d: WebDriver) => (await d.findElement(By.css("body")).getAttribute("textContent")) ?? "";
const barText = async (d: WebDriver) => (await d.findElement(By.css("[data-testid=account-bar]")).getAttribute("textContent")) ?? "";
const button = (d: WebDriver, name: string) => d.findElement(By.xpath(`//button[normalize-space(.)='${name}']`));

async function start(cli: FakeCli, home: string, env: Record<string, string> = {}): Promise<WebDriver> {
  app = await startApp({ home, env: { PATH: cli.path, ...env } });
  await switchToLabel(app.driver, "picker");
  return app.driver;
}

/** Opens the clone dialog once the account lets the cloud button be used. */
async function openCloneDialog(d: WebDriver): Promise<void> {
  const cloud = await waitFor(async () => {
    const b = await button(d, "Open from cloud…Clone a project from Verdalune Cloud.");
    return (await b.isEnabled()) ? b : null;
  }, "the enabled cloud button");
  await cloud.click();
}

/** The polling clock of this page runs 20 times faster; the ticks themselves are the real ones. */
async function fastPolling(d: WebDriver): Promise<void> {
  await inPageAsync(d, `const real = window.setInterval; window.setInterval = (fn, ms, ...rest) => real(fn, ms / 20, ...rest);`);
}

describe("signing in", () => {
  it("waits for the browser, then shows the account", async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: true });
    const d = await start(cli, home);
    await waitFor(async () => (await barText(d)) === "Not signed in to Verdalune CloudSign in", "the signed-out bar");
    const heights: number[] = [];
    const barHeight = () => d.executeScript<number>("return document.querySelector('[data-testid=account-bar]').getBoundingClientRect().height");
    heights.push(await barHeight());
    await fastPolling(d);
    const before = cli.whoamiCalls();
    cli.set("signed-in-at", String(before + 40));
    await button(d, "Sign in").click();
    let bar = "";
    await waitFor(async () => (bar = await barText(d)).includes("Waiting for sign-in to finish in your browser…"), "the waiting bar").catch((e) => {
      throw new Error(`${String(e)}: the bar read ${JSON.stringify(bar)} after ${cli.whoamiCalls()} looks (signed in at ${before + 40})`);
    });
    heights.push(await barHeight());
    await waitFor(async () => (await barText(d)) === "Signed in as @ada · acmeSign out", "the signed-in bar");
    // The bar kept one height through its states, so the cards below it never moved.
    heights.push(await barHeight());
    expect(new Set(heights)).toEqual(new Set([44]));
    // Looks already sent when the answer came still run; none is needed past the 40th.
    expect(cli.whoamiCalls()).toBeGreaterThanOrEqual(before + 40);
    await screenshot(d, "start-signed-in");
  });

  it("gives up after 90 ticks and shows the signed-out bar again", async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: true });
    const d = await start(cli, home);
    await waitFor(async () => (await barText(d)).startsWith("Not signed in"), "the signed-out bar");
    await fastPolling(d);
    await button(d, "Sign in").click();
    await waitFor(async () => (await barText(d)).includes("Waiting for sign-in"), "the waiting bar");
    await waitFor(async () => (await barText(d)) === "Not signed in to Verdalune CloudSign in", "the bar after the last tick", 30_000);
    await waitFor(() => cli.whoamiCalls() === 1 + 90, "the 90th look");
  });
});

describe("cloning", () => {
  it("filters the projects and clones the chosen one into the chosen folder", async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: true });
    cli.set("signed-in-at", "1");
    cli.set(
      "repos.json",
      JSON.stringify([
        { tolvash_repo_id: "acme/handbook", project_id: "p1", name: "Handbook", folder: "handbook" },
        { tolvash_repo_id: "acme/site-2024", project_id: "p2", name: "Website", folder: "site" },
        { tolvash_repo_id: "ops/ledger", project_id: "p3", name: "Billing", folder: "ledger" },
      ]),
    );
    const d = await start(cli, home);
    await openCloneDialog(d);
    const filter = await waitFor(() => d.findElement(By.css("input[placeholder='Filter projects…']")), "the filter");
    await waitFor(async () => (await bodyText(d)).includes("Billing"), "the list");
    await filter.sendKeys("LEDG");
    await waitFor(async () => !(await bodyText(d)).includes("Handbook"), "the filtered list");
    await screenshot(d, "clone-dialog-filtered");
    const parent = join(home, "src");
    execFileSync("mkdir", ["-p", parent]);
    await inPageAsync(d, "await window.__bridgeAutomation.presetFolderDialog(arguments[0]);", parent);
    await d.findElement(By.xpath("//button[.//span[text()='Billing']]")).click();
    await waitFor(async () => (await bodyText(d)).includes("Cloned ledger, but there's no docs yet."), "the init prompt");
    expect(readFileSync(join(cli.state, "cloned"), "utf8").trim()).toBe("ops/ledger");
    expect(existsSync(join(parent, "ledger/.project"))).toBe(true);
  });
});

describe("a failed clone", () => {
  it("shows its error inside the open clone dialog, which stays open for another try", async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: true });
    cli.set("signed-in-at", "1");
    cli.set("repos.json", JSON.stringify([{ tolvash_repo_id: "acme/handbook", project_id: "p1", name: "Handbook", folder: "handbook" }]));
    cli.set("clone-fails", "fatal: repository not found\n");
    const d = await start(cli, home);
    await openCloneDialog(d);
    await waitFor(async () => (await bodyText(d)).includes("Handbook"), "the list");
    const parent = join(home, "src");
    execFileSync("mkdir", ["-p", parent]);
    await inPageAsync(d, "await window.__bridgeAutomation.presetFolderDialog(arguments[0]);", parent);
    await d.findElement(By.xpath("//button[.//span[text()='Handbook']]")).click();
    const alert = await waitFor(() => d.findElement(By.css("dialog[open] [role=alert]")), "the failure in the dialog");
    const said = (await alert.getAttribute("textContent")) ?? "";
    expect(said.startsWith("Clone failed: ")).toBe(true);
    expect(said).toContain("repository not found");
    // Nothing is put behind the dialog's dimmed layer, and the dialog is still there to try again.
    expect(await d.executeScript("return document.querySelectorAll('[role=alert]').length")).toBe(1);
    expect(await d.executeScript("return document.querySelector('dialog').open")).toBe(true);
    await screenshot(d, "clone-failed");
    expect(existsSync(join(parent, "handbook"))).toBe(false);
  });
});

/** A loopback stand-in for the Node.js download server that holds the archive part-way. */
async function nodeServer(sendLength: boolean): Promise<{ url: string; release: () => void; requests: () => number }> {
  const body = Buffer.alloc(3 * 1024 * 1024, "n");
  let held: (() => void) | null = null;
  let count = 0;
  server = createServer((req, res) => {
    count += 1;
    res.writeHead(200, sendLength ? { "Content-Length": String(body.length) } : {});
    res.write(body.subarray(0, 1024 * 1024));
    held = () => res.end(body.subarray(1024 * 1024));
  });
  await new Promise<void>((resolve) => server!.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    release: () => {
      held?.();
      held = null;
    },
    requests: () => count,
  };
}

describe("installing the tool", () => {
  it.each([
    [true, "1.0 MB / 3.0 MB", "33%"],
    [false, "1.0 MB downloaded", "starting…"],
  ])("shows the Node.js download (length announced: %s), and Try again downloads again", async (sendLength, size, share) => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: false });
    cli.set("no-npm", "");
    const dist = await nodeServer(sendLength);
    const d = await start(cli, home, { VERDALUNE_NODE_DIST_BASE_URL: dist.url });
    await waitFor(async () => (await barText(d)).startsWith("Verdalune CLI not installed"), "the not-installed bar");
    await button(d, "Install").click();
    await waitFor(() => button(d, "Install Node automatically (~30 MB)"), "the Node.js offer");
    await button(d, "Install Node automatically (~30 MB)").click();
    await waitFor(async () => (await bodyText(d)).includes(size), "the download's size");
    expect(await bodyText(d)).toContain(share);
    await screenshot(d, `install-node-${sendLength ? "with" : "without"}-length`);
    dist.release();
    // The stand-in archive is no Node.js: the pinned checksum refuses it.
    await waitFor(async () => (await bodyText(d)).includes("checksum mismatch"), "the failure");
    await button(d, "Try again").click();
    await waitFor(() => dist.requests() === 2, "a second download");
  });

  it("installs with npm, and the copy button puts the command on the system clipboard", async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: false });
    const d = await start(cli, home);
    await waitFor(async () => (await barText(d)).startsWith("Verdalune CLI not installed"), "the not-installed bar");
    await button(d, "Install").click();
    await waitFor(async () => (await bodyText(d)).includes("npm 10.9.2 detected"), "the ready step");
    await button(d, "Copy command").click();
    await waitFor(() => button(d, "Copied!"), "the copied mark");
    const clipboard = execFileSync("xclip", ["-o", "-selection", "clipboard"], { encoding: "utf8", env: { ...process.env } });
    // The line that installs like the dialog: into the program's own prefix, with the npm found.
    expect(clipboard).toBe(`npm install --prefix ${home}/.verdalune/cli @verdalune-labs/cli --foreground-scripts`);
    const dialog = await d.findElement(By.css("[role=dialog]"));
    await dialog.findElement(By.xpath(".//button[normalize-space(.)='Install']")).click();
    await waitFor(async () => (await bodyText(d)).includes("CLI installed. You can sign in now."), "the installed step");
    await button(d, "Continue").click();
    await waitFor(async () => (await barText(d)).startsWith("Not signed in"), "the bar read again");
  });
});

describe("the tool-update dialog", () => {
  it("asks to update a tool that is too old and goes once the new version is in", async () => {
    const home = makeHome();
    const cli = makeFakeCli(home, { withTool: true });
    cli.set("version", "verdalune 0.9.4\n");
    const d = await start(cli, home);
    await waitFor(async () => (await bodyText(d)).includes("Verdalune CLI update required"), "the update dialog");
    expect(await bodyText(d)).toContain("You have 0.9.4.");
    await screenshot(d, "cli-update-dialog");
    await button(d, "Update now").click();
    await waitFor(async () => !(await bodyText(d)).includes("Verdalune CLI update required"), "the dialog to go");
    expect(readFileSync(join(cli.state, "version"), "utf8").trim()).toBe("verdalune 0.9.5");
  });
});
