// Git in the project window against a bare remote and a teammate's clone: the status bar and the
// history, publishing, a rejected push, pulling with files outside the docs in the way, a
// conflict in two pages resolved block by block, discarding everything, and an unreachable cloud.
import { renameSync, rmSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { makeSyncedProject, type SyncedProject } from "./git-fixtures";
import { gitWindow, text } from "./git-window";
import { makeHome, screenshot, startApp, type AppSession } from "./harness";
import { switchToProjectWindow } from "./projectWindow";

let app: AppSession;
let driver: WebDriver;
let p: SyncedProject;

let ui: ReturnType<typeof gitWindow>;
function until<T>(condition: () => Promise<T | null | undefined | false>, description: string, ms?: number): Promise<T> {
  return ui.until(condition, description, ms);
}
const button = (name: string, within?: string) => ui.button(name, within);
const click = (name: string, within?: string) => ui.click(name, within);
const toast = (part: string | RegExp) => ui.toast(part);
const dialogText = (role?: string) => ui.dialogText(role);
const dialogWith = (part: string, role?: string) => ui.dialogWith(part, role);
const gone = (selector: string, description: string) => ui.gone(selector, description);
const painted = () => ui.painted();

const log = (cwd: string, range = "HEAD") => p.git(cwd, "log", "--format=%s", range).trim().split("\n");

/**
 * Commits page edits from the terminal, as a developer would. The files are written once more
 * afterwards, unchanged, so the window's watcher reports them after the commit, not only while
 * they were still uncommitted.
 */
function commitFromTerminal(files: Record<string, string>, message: string): void {
  p.write(p.root, files);
  p.git(p.root, "commit", "-q", "-am", message);
  p.write(p.root, files);
}

/** Asks the window for a sync with fetching, as the sync button does. */
const syncNow = () => click("Sync with remote");

beforeAll(async () => {
  const home = makeHome();
  p = makeSyncedProject(home);
  app = await startApp({ home, args: [p.root] });
  driver = app.driver;
  ui = gitWindow(driver);
  await switchToProjectWindow(app, 3);
  await button("Sync with remote");
});

afterAll(async () => {
  await app?.close();
});

describe("git in the project window", () => {
  it("shows the branch and the history of the project and of the page", async () => {
    await until(async () => (await driver.findElements(By.css('[title="Up to date with upstream"]'))).length > 0, "the up-to-date mark");
    await click("Project history");
    await until(async () => (await text(await driver.findElement(By.css('section[aria-label="Commit history"]')))).includes("Start the handbook"), "the project history");
    await painted();
    await screenshot(driver, "git-history-project");
    await click("This file");
    await until(async () => {
      const panel = await text(await driver.findElement(By.css('section[aria-label="Commit history"]')));
      return panel.includes("Start the handbook") && (await button("This file")).getAttribute("aria-selected");
    }, "the page history");
    await click("Close history");
  });

  it("publishes a changed page with the automatic message", async () => {
    p.write(p.root, { ".project/docs/01-guide.md": "# Guide\n\nStep one, revised.\n\nStep two.\n" });
    await click("Publish 1");
    const dialog = await dialogText();
    expect(dialog).toContain("Save changes to cloud");
    const message = await driver.findElement(By.css('textarea[placeholder="What changed?"]'));
    expect(await message.getAttribute("value")).toBe("Update 01-guide.md");
    await painted();
    await screenshot(driver, "git-publish-dialog");
    await click("Publish", "[role=dialog]");
    await toast(/^Published [0-9a-f]{7,}/);
    expect(log(p.remote, "main")[0]).toBe("Update 01-guide.md");
  });

  it("pulls first when the cloud moved on, then publishes", async () => {
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nAsk away.\n\nMore answers.\n" }, "Grace adds answers");
    p.write(p.root, { ".project/docs/index.md": "---\ntitle: Handbook\n---\n\n# Handbook\n\nWelcome aboard.\n" });
    await click("Publish 1");
    await click("Publish", "[role=dialog]");
    await dialogWith("Cloud has new changes you don't have yet. We saved your commit locally", "dialog");
    await painted();
    await screenshot(driver, "git-publish-rejected");
    await click("Pull then publish");
    await toast(/^Published [0-9a-f]{7,}/);
    const remote = log(p.remote, "main");
    expect(remote).toContain("Grace adds answers");
    expect(remote).toContain("Update index.md");
  });

  it("sets files outside the docs aside for a pull and gives them back", async () => {
    p.write(p.root, { "src/app.ts": "export const answer = 43; // local experiment\n" });
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nAsk away.\n\nEven more answers.\n" }, "Grace extends the FAQ");
    await syncNow();
    await dialogWith("1 new change in the cloud");
    await click("Pull now");
    expect(await dialogWith("in the way")).toContain("src/app.ts");
    await painted();
    await screenshot(driver, "git-pull-outside-files");
    await click("Set aside & continue");
    await toast("Pulled — your outside files are back where you left them");
    expect(p.read(p.root, "src/app.ts")).toBe("export const answer = 43; // local experiment\n");
    expect(p.read(p.root, ".project/docs/02-faq.md")).toContain("Even more answers.");
    expect(p.git(p.root, "stash", "list").trim()).toBe("");
  });

  it("includes files outside the docs in the publish when asked", async () => {
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nAsk away.\n\nAnswers, sorted.\n" }, "Grace sorts the FAQ", 2);
    await syncNow();
    await click("Pull now");
    await dialogWith("in the way");
    await click("Include & publish");
    await toast("Included and published");
    expect(log(p.remote, "main")).toContain("Include src/app.ts");
    expect(p.git(p.remote, "show", "main:src/app.ts")).toContain("local experiment");
  });

  it("keeps the stash when the files cannot be given back", async () => {
    p.write(p.root, { "src/app.ts": "export const answer = 44; // mine\n" });
    p.teammatePushes({ "src/app.ts": "export const answer = 45; // theirs\n", ".project/docs/02-faq.md": "# FAQ\n\nAnswers, resorted.\n" }, "Grace changes the code", 3);
    await syncNow();
    await click("Pull now");
    await dialogWith("in the way");
    await click("Set aside & continue");
    await toast("They're saved in a git stash — pop it from the terminal when ready.");
    expect(p.git(p.root, "stash", "list")).toContain("Docs app: held while syncing");
    expect(p.git(p.root, "stash", "show", "-p", "stash@{0}")).toContain("+export const answer = 44; // mine");
    // The sync itself ran: nothing is left to do in the dialog.
    await gone("[role=alertdialog]", "the pull dialog");
    // Back to a clean tree for what follows: the teammate's code wins, the stash goes.
    p.git(p.root, "reset", "-q", "--hard", "HEAD");
    p.git(p.root, "stash", "drop", "-q");
  });
});

describe("a conflict in two pages", () => {
  it("is resolved page by page, block by block, committed and pushed", async () => {
    p.teammatePushes(
      {
        ".project/docs/01-guide.md": "# Guide\n\nStep one, by Grace.\n\nStep two.\n",
        ".project/docs/02-faq.md": "# FAQ\n\nGrace's answer.\n",
      },
      "Grace rewrites two pages",
      4,
    );
    commitFromTerminal(
      {
        ".project/docs/01-guide.md": "# Guide\n\nStep one, by Ada.\n\nStep two.\n",
        ".project/docs/02-faq.md": "# FAQ\n\nAda's answer.\n",
      },
      "Ada rewrites two pages",
    );
    await syncNow();
    await click("Pull now");
    await dialogWith("2 files have conflicting changes");
    await painted();
    await screenshot(driver, "git-conflict-list");

    await click("Resolve");
    const keepMine = await button("Keep mine");
    await painted();
    await screenshot(driver, "git-conflict-block");
    await keepMine.click();
    await click("Mark file resolved");
    await toast("01-guide.md resolved (1/2)");
    await dialogWith("1 left");
    await click("Resolve");
    await click("Keep both");
    await painted();
    await screenshot(driver, "git-conflict-kept-both");
    await click("Mark file resolved");
    await toast(/^Merge committed/);
    await gone('[aria-label="Merge in progress"]', "the merge banner");
    expect(p.read(p.root, ".project/docs/01-guide.md")).toContain("Step one, by Ada.");
    const faq = p.read(p.root, ".project/docs/02-faq.md");
    expect(faq).toContain("Ada's answer.");
    expect(faq).toContain("Grace's answer.");
    expect(faq).not.toMatch(/^(<<<<<<<|=======|>>>>>>>)/m);

    await click("Push 2");
    await click("Push", "[role=dialog]");
    await toast("Pushed");
    expect(p.git(p.remote, "rev-parse", "main").trim()).toBe(p.git(p.root, "rev-parse", "HEAD").trim());
  });
});

describe("discarding everything", () => {
  it("is refused while code outside the docs has changes, then resets to the cloud", async () => {
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nGrace again.\n" }, "Grace once more", 5);
    commitFromTerminal({ ".project/docs/02-faq.md": "# FAQ\n\nAda again.\n" }, "Ada once more");
    await syncNow();
    await click("Pull now");
    await dialogWith("1 file has conflicting changes");

    p.write(p.root, { "src/app.ts": "export const answer = 46; // uncommitted\n", "src/notes.txt": "untracked scratch\n" });
    await click("Discard all and use cloud");
    await click("Yes, discard everything");
    expect(await toast("Discard failed: ")).toBe(
      "Discard failed: Files outside your docs have changes: Taking the cloud version would throw away your changes to src/app.ts. Commit or set them aside first, then try again.",
    );
    await painted();
    await screenshot(driver, "git-discard-refused");

    p.git(p.root, "checkout", "--", "src/app.ts");
    await click("Discard all and use cloud");
    await click("Yes, discard everything");
    await gone('[aria-label="Merge in progress"]', "the merge banner");
    expect(p.git(p.root, "rev-parse", "HEAD").trim()).toBe(p.git(p.remote, "rev-parse", "main").trim());
    expect(p.git(p.root, "rev-parse", "HEAD").trim()).toBe(p.git(p.remote, "rev-parse", "main").trim());
    expect(p.read(p.root, "src/notes.txt")).toBe("untracked scratch\n");
    expect(p.read(p.root, ".project/docs/02-faq.md")).toContain("Grace again.");
  });
});

describe("a cloud repository that is gone", () => {
  // An unplugged drive or a moved folder: not a network failure, which trying again would mend.
  it("says so when the push cannot find it, git's words below", async () => {
    renameSync(p.remote, `${p.remote}-unplugged`);
    try {
      p.write(p.root, { ".project/docs/01-guide.md": "# Guide\n\nWritten offline.\n" });
      await click("Publish 1");
      await click("Publish", "[role=dialog]");
      const shown = await toast("Pushed locally only");
      expect(shown).toMatch(
        /^Pushed locally only — the cloud repository can't be used: It isn't at the remote's address, or your account has no access to it\..*does not appear to be a git repository/,
      );
      await painted();
      await screenshot(driver, "git-offline");
      expect(log(p.root)[0]).toBe("Update 01-guide.md");
    } finally {
      renameSync(`${p.remote}-unplugged`, p.remote);
    }
  });
});

describe("a push the cloud refuses", () => {
  const HOOK_LINE = "Protected branch: main takes merge requests only.";
  /** The status bar's button for the commits waiting to be pushed. */
  const pushLabel = async () =>
    `Push ${await until(() => ui.store<number>("return store.getSnapshot().sync?.ahead ?? 0;"), "commits waiting to be pushed")}`;
  const noPullOffered = async () => {
    expect(await driver.findElements(By.xpath("//button[normalize-space()='Pull then publish']"))).toEqual([]);
    for (const shown of await driver.findElements(By.css("[role=alertdialog]"))) expect(await text(shown)).not.toContain("new change");
  };

  it("says so in the remote's words, offers no pull in any order of clicks, and publishes once the hook is gone", async () => {
    // What the test before left: its scratch file would be in the way of the pull.
    rmSync(join(p.root, "src/notes.txt"), { force: true });
    // The cloud moved on before it began refusing: the first push is behind, the one after the
    // pull is turned down by the hook.
    p.teammatePushes({ ".project/docs/02-faq.md": "# FAQ\n\nGrace's latest answer.\n" }, "Grace answers again");
    p.refusePushes([HOOK_LINE]);
    try {
      p.write(p.root, { ".project/docs/index.md": "---\ntitle: Handbook\n---\n\n# Handbook\n\nWelcome, reviewers.\n" });
      await click("Publish 1");
      await click("Publish", "[role=dialog]");
      await dialogWith("We saved your commit locally", "dialog");
      await click("Pull then publish");
      const refused = await dialogWith("The cloud refused the push", "dialog");
      expect(refused).toContain(`remote: ${HOOK_LINE}`);
      expect(refused).toContain("! [remote rejected] main -> main (pre-receive hook declined)");
      expect(refused).not.toContain("Cloud has new changes");
      await noPullOffered();
      await ui.inBothThemes("git-publish-refused");
      expect(log(p.root)).toContain("Grace answers again");

      // Closed and tried again: the same words, still no pull; Escape leaves it.
      await click("Close", "[role=dialog]");
      await gone("[role=dialog]", "the publish dialog");
      await click(await pushLabel());
      await click("Push", "[role=dialog]");
      expect(await dialogWith("The cloud refused the push", "dialog")).toContain(HOOK_LINE);
      await noPullOffered();
      await driver.actions().sendKeys("\uE00C").perform();
      await gone("[role=dialog]", "the publish dialog");
      await syncNow();
      await toast(/unpushed$/);
      await noPullOffered();
    } finally {
      p.refusePushes(null);
    }

    await click(await pushLabel());
    await click("Push", "[role=dialog]");
    // An earlier test's "Pushed" was seen already: this one is waited for as it shows.
    const left = await until(async () => {
      const shown = await ui.toasts();
      return shown.includes("Pushed") ? shown : null;
    }, "the push to say it went through");
    expect(p.git(p.remote, "rev-parse", "main").trim()).toBe(p.git(p.root, "rev-parse", "HEAD").trim());
    // No earlier publish's error stands above the success (the test before left one).
    expect(left.filter((shown) => /refused|Cloud has new changes|Pushed locally only/.test(shown))).toEqual([]);
    await ui.dismissToasts();
  });
});

describe("a merge in progress", () => {
  it("opens no pull or publish offer while it lasts; the banner leads back to the conflict list", async () => {
    p.teammatePushes(
      {
        ".project/docs/01-guide.md": "# Guide\n\nGrace's first step.\n",
        ".project/docs/02-faq.md": "# FAQ\n\nGrace's answer, again.\n",
      },
      "Grace rewrites two pages again",
    );
    p.write(p.root, {
      ".project/docs/01-guide.md": "# Guide\n\nAda's first step.\n",
      ".project/docs/02-faq.md": "# FAQ\n\nAda's answer, again.\n",
    });
    await click("Publish 2");
    await click("Publish", "[role=dialog]");
    await dialogWith("We saved your commit locally", "dialog");
    await click("Pull then publish");
    expect(await dialogWith("2 files have conflicting changes")).toContain("2 left");
    await driver.actions().sendKeys("\uE00C").perform();
    await gone("[role=alertdialog]", "the conflict list");

    // Every way an offer could come: an automatic check, the user's sync, the menu's publish.
    expect(await ui.store<boolean>("await store.syncRefresh(true); return store.getSnapshot().sync.behind > 0;")).toBe(true);
    await syncNow();
    await toast("1 new commit to pull");
    // Offered, and held back for as long as the merge lasts.
    expect(await ui.store("const s = store.getSnapshot(); return [s.pullOffer, s.merge.pullDialogOpen];")).toEqual([true, false]);
    expect(await driver.findElements(By.css("[role=alertdialog], [role=dialog]"))).toEqual([]);
    const offers = "//button[starts-with(normalize-space(), 'Publish ') or starts-with(normalize-space(), 'Push ')]";
    expect(await driver.findElements(By.xpath(offers))).toEqual([]);
    await painted();
    await screenshot(driver, "git-merge-no-offer");

    await click("2 of 2 files left");
    await dialogWith("2 files have conflicting changes");

    // Given up: the offers may come again, and there is nothing left to pull.
    await click("Discard all and use cloud");
    await click("Yes, discard everything");
    await toast("Reset to origin/main");
    await gone('[aria-label="Merge in progress"]', "the merge banner");
    expect(await ui.store<boolean>("await store.syncRefresh(false); return store.getSnapshot().merge.pullDialogOpen;")).toBe(false);
  });
});
