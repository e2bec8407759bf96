// Syncing in the project window with a bare remote and a teammate's clone, where nothing may be
// hidden or left behind: Sync offers every pull, toasts never cover one another, no dialog opens
// over another, files set aside for a pull come back even when the window closes during it (and
// a stash left behind is offered back at open), and Cancel stops a push that a silent server
// holds.
import { readdirSync, readFileSync } from "node:fs";
import { createServer, type Server, type Socket } from "node:net";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { makeSyncedProject, type SyncedProject } from "./git-fixtures";
import { gitWindow, text } from "./git-window";
import { invokeOk, makeHome, screenshot, startApp, switchToLabel, waitFor, type AppSession } from "./harness";
import { switchToProjectWindow } from "./projectWindow";

let app: AppSession;
let driver: WebDriver;
let p: SyncedProject;
let ui: ReturnType<typeof gitWindow>;

const GUIDE = ".project/docs/01-guide.md";
const sync = () => ui.click("Sync with remote");
/** Replaces what the message box holds, as typing would (an input event React takes in). */
async function retype(value: string): Promise<void> {
  await driver.executeScript(
    `const box = document.querySelector('textarea[placeholder="What changed?"]');
     Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, "value").set.call(box, arguments[0]);
     box.dispatchEvent(new Event("input", { bubbles: true }));`,
    value,
  );
}

const stashes = () => p.git(p.root, "stash", "list", "--format=%gs").trim();

/** The processes whose command line holds `needle`. */
function processesWith(needle: string): string[] {
  const found: string[] = [];
  for (const pid of readdirSync("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, "utf8").includes(needle)) found.push(pid);
    } catch {
      // ended meanwhile
    }
  }
  return found;
}

async function openProjectWindow(): Promise<void> {
  const opened = await invokeOk<{ label: string }>(driver, "open_project_window", { path: p.root });
  await switchToLabel(driver, opened.label);
  await ui.button("Sync with remote");
}

beforeAll(async () => {
  const home = makeHome();
  p = makeSyncedProject(home, "sync-handbook");
  app = await startApp({ home, args: [p.root] });
  driver = app.driver;
  ui = gitWindow(driver);
  await switchToProjectWindow(app, 3);
  await ui.button("Sync with remote");
  await ui.until(async () => (await driver.findElements(By.css('[title="Up to date with upstream"]'))).length > 0, "the up-to-date mark");
  // The window's first fetch, else it may find the teammate's first push and offer it unasked.
  await ui.until(() => ui.store<boolean>("return store.getSnapshot().sync?.fetched === true;"), "the first fetch");
});

afterAll(async () => {
  await app?.close();
});

describe("Sync", () => {
  it("offers the pull dialog whenever the branch is behind, after a pull and after Later", async () => {
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nAsk away.\n\nOne answer.\n" }, "Grace answers one");
    await sync();
    await ui.dialogWith("1 new change in the cloud");
    await ui.click("Pull now");
    await ui.toast(/^(Updating|Fast-forward)/);

    // The same count as before, one new commit: offered again.
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nAsk away.\n\nTwo answers.\n" }, "Grace answers two");
    await sync();
    await ui.dialogWith("1 new change in the cloud");
    await ui.click("Later");
    await ui.gone("[role=alertdialog]", "the pull dialog");

    // The count offered already: the user's own Sync still offers it.
    await sync();
    await ui.dialogWith("1 new change in the cloud");
    await ui.click("Pull now");
    await ui.toast(/^(Updating|Fast-forward)/);
    expect(p.read(p.root, ".project/docs/02-faq.md")).toContain("Two answers.");
    await ui.dismissToasts();
  });
});

describe("dialogs and toasts", () => {
  it("keeps the publish dialog and its message while a pull waits, and every toast in sight", async () => {
    p.write(p.root, { [GUIDE]: "# Guide\n\nStep one, rewritten.\n\nStep two.\n" });
    await ui.click("Publish 1");
    const message = await ui.until(async () => (await driver.findElements(By.css('textarea[placeholder="What changed?"]')))[0], "the message box");
    await retype(" ");
    await ui.click("Publish", "[role=dialog]");
    await ui.toast("Commit message is empty.");
    await retype("Rewrite the first step");

    // An automatic check finds a commit to pull while the publish dialog is open.
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nAsk away.\n\nThree answers.\n" }, "Grace answers three");
    expect(await ui.store<boolean>("await store.syncRefresh(true); return store.getSnapshot().pullOffer;")).toBe(true);
    expect(await driver.findElements(By.css("[role=alertdialog]"))).toEqual([]);
    expect(await message.getAttribute("value")).toBe("Rewrite the first step");

    // The push is refused: the dialog stays for "Pull then publish"; Cancel leaves it.
    await ui.click("Publish", "[role=dialog]");
    await ui.dialogWith("We saved your commit locally", "dialog");
    await ui.click("Cancel", "[role=dialog]");
    // Now the waiting offer opens.
    await ui.dialogWith("1 new change in the cloud");
    await ui.click("Later");
    await ui.gone("[role=alertdialog]", "the pull dialog");

    // An error stays until dismissed; a later toast goes below it, not on top of it.
    await ui.store("store.showToast('Saved 01-guide.md', 'success');");
    const shown = await ui.until(async () => {
      const all = await driver.findElements(By.css("[role=status]"));
      const texts = await Promise.all(all.map(text));
      return texts.includes("Commit message is empty.") && texts.includes("Saved 01-guide.md") ? all : null;
    }, "the error and the later toast together");
    await ui.painted();
    await screenshot(driver, "git-toasts-stacked");
    const boxes = await Promise.all(shown.map((el) => el.getRect()));
    for (let i = 0; i < boxes.length; i++) {
      for (let j = i + 1; j < boxes.length; j++) {
        const [a, b] = [boxes[i], boxes[j]];
        const apart = a.y + a.height <= b.y || b.y + b.height <= a.y || a.x + a.width <= b.x || b.x + b.width <= a.x;
        expect(apart, `toast ${i} and toast ${j} overlap`).toBe(true);
      }
    }
    expect(p.git(p.root, "log", "-1", "--format=%s").trim()).toBe("Rewrite the first step");
    await ui.dismissToasts();
    // Publish what waits (the rejected commit) after pulling, for a clean start below.
    await sync();
    await ui.dialogWith("1 new change in the cloud");
    await ui.click("Pull now");
    await ui.toast("Merge made");
    await ui.click("Push 2");
    await ui.click("Push", "[role=dialog]");
    await ui.toast("Pushed");
    await ui.dismissToasts();
  });
});

describe("setting files aside for a pull", () => {
  it("gives them back when the window closes during the pull, and offers back a stash left behind", async () => {
    p.write(p.root, { "src/app.ts": "export const answer = 43; // an experiment\n" });
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nAsk away.\n\nFour answers.\n" }, "Grace answers four");
    const gate = p.gate();
    try {
      await sync();
      await ui.dialogWith("1 new change in the cloud");
      await ui.click("Pull now");
      await ui.dialogWith("in the way");
      gate.arm();
      await ui.click("Set aside & continue");
      await waitFor(() => gate.holding(), "the pull to reach the remote", 20_000);
      // Set aside while the pull waits.
      expect(p.read(p.root, "src/app.ts")).toBe("export const answer = 42;\n");
      expect(stashes()).toBe("On main: Docs app: held while syncing");

      // Another window keeps the program running; this one goes.
      await invokeOk(driver, "open_picker_window");
      // Destroyed after the script has answered: a window gone before its answer fails the call.
      const closing = await driver.getWindowHandle();
      await driver.executeScript("setTimeout(() => window.__bridge.window.destroy(), 50);");
      await waitFor(async () => !(await driver.getAllWindowHandles()).includes(closing), "the project window to go");
      await switchToLabel(driver, "picker");
      gate.open();
      await waitFor(() => stashes() === "" && p.read(p.root, "src/app.ts").includes("an experiment"), "the files to come back", 30_000);
      expect(p.read(p.root, ".project/docs/02-faq.md")).toContain("Four answers.");
    } finally {
      gate.remove();
    }

    // A stash the program made and did not give back (a process that ended in between).
    p.git(p.root, "stash", "push", "-q", "--include-untracked", "-m", "Docs app: held while syncing", "--", "src/app.ts");
    expect(p.read(p.root, "src/app.ts")).toBe("export const answer = 42;\n");
    await openProjectWindow();
    expect(await ui.dialogWith("still in git's stash")).toContain("src/app.ts");
    await ui.painted();
    await screenshot(driver, "git-held-stash-offer");
    await ui.click("Put them back");
    await ui.toast("Your set-aside files are back: src/app.ts");
    expect(p.read(p.root, "src/app.ts")).toContain("an experiment");
    expect(stashes()).toBe("");
    p.git(p.root, "checkout", "--", "src/app.ts");
    await ui.dismissToasts();
  });
});

describe("a push to a server that never answers", () => {
  let server: Server;
  const sockets = new Set<Socket>();

  beforeAll(async () => {
    // Takes the request and sends nothing back, ever.
    server = createServer((socket) => {
      sockets.add(socket);
      socket.on("close", () => sockets.delete(socket));
    });
    await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  });
  afterAll(async () => {
    for (const socket of sockets) socket.destroy();
    await new Promise((resolve) => server.close(resolve));
  });

  it("is stopped by Cancel, which says where the repository stands", async () => {
    const address = server.address();
    const url = `http://127.0.0.1:${typeof address === "object" && address ? address.port : 0}/handbook.git`;
    p.git(p.root, "remote", "set-url", "origin", url);
    try {
      p.write(p.root, { [GUIDE]: "# Guide\n\nStep one, once more.\n\nStep two.\n" });
      await ui.click("Publish 1");
      await ui.click("Publish", "[role=dialog]");
      await ui.dialogWith("Uploading to cloud…", "dialog");
      // git's HTTP helper, which holds the connection for the push.
      const pushing = await waitFor(() => (sockets.size > 0 ? processesWith(url) : []).join(" "), "git to talk to the server");
      await ui.painted();
      await screenshot(driver, "git-push-waiting");
      await ui.click("Cancel", "[role=dialog]");
      const said = await ui.toast("the push was stopped");
      expect(said).toMatch(
        /^Committed [0-9a-f]{7,}; the push was stopped\. Nothing more was sent: your commits are saved on this computer, and the cloud may not have them yet\.$/,
      );
      await ui.gone("[role=dialog]", "the publish dialog");
      // git and its HTTP helper are gone, not left waiting for the server (the refresh after the
      // publish starts a fetch of its own).
      await waitFor(() => pushing.split(" ").every((pid) => !processesWith(url).includes(pid)), "the push's processes to end");
      expect(p.git(p.root, "log", "-1", "--format=%s").trim()).toBe("Update 01-guide.md");
    } finally {
      p.git(p.root, "remote", "set-url", "origin", p.remote);
    }
  });
});
