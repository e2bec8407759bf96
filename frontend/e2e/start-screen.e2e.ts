// The start screen against the real program: recents with their git state, pinning and removing,
// the folder check, initialising docs and opening each project in its own window.
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { By, type WebDriver, type WebElement } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { inPage, invokeOk, makeHome, screenshot, startApp, switchToLabel, waitFor, type AppSession } from "./harness";
import { makeStartFixtures, recentsFile, writeRecents, type StartFixtures } from "./start-fixtures";

interface WindowInfo {
  label: string;
  project_path: string | null;
}

let app: AppSession;
let fx: StartFixtures;
let driver: WebDriver;
let picker: string;

beforeAll(async () => {
  const home = makeHome();
  fx = makeStartFixtures(home);
  writeRecents(home, [{ path: fx.handbook }, { path: fx.ahead }, { path: fx.merging }, { path: fx.moved }, { path: fx.gone }]);
  app = await startApp({ home });
  driver = app.driver;
  picker = await switchToLabel(driver, "picker");
});

afterAll(async () => {
  await app?.close();
});

// textContent rather than getText: WebKit's visible-text rule drops text of truncated elements.
const text = (el: WebElement) => el.getAttribute("textContent");

/** Waits for a condition that answers a value once it holds. */
async function until<T>(condition: () => Promise<T | null | undefined | false>, description: string): Promise<T> {
  return (await waitFor(condition, description)) as T;
}

/** The row or card of a recent entry: the list item that holds its path. */
async function entryOf(path: string): Promise<WebElement> {
  return until(async () => {
    for (const item of await driver.findElements(By.css("main li"))) {
      if ((await text(item)).includes(path)) return item;
    }
    return null;
  }, `the recent entry of ${path}`);
}

/** The status line under an entry, once its status has been read. */
async function statusOf(path: string): Promise<string> {
  return until(async () => {
    const line = await (await entryOf(path)).findElement(By.css("button > :last-child"));
    return text(line);
  }, `the status line of ${path}`);
}

/** Waits until the page has painted what it shows now. */
async function painted(): Promise<void> {
  await inPage(driver, "requestAnimationFrame(() => requestAnimationFrame(() => done(null)))");
}

/** The hover-only buttons of a row are clicked the way a user reaches them: pointer over the row. */
async function clickInEntry(path: string, name: string): Promise<void> {
  const item = await entryOf(path);
  await driver.actions().move({ origin: item }).perform();
  await item.findElement(By.css(`button[aria-label="${name}"]`)).click();
}

async function button(name: string): Promise<WebElement> {
  return until(async () => {
    for (const b of await driver.findElements(By.css("button"))) if ((await text(b)).startsWith(name)) return b;
    return null;
  }, `the button ${name}`);
}

function recents(): { path: string; pinned: boolean }[] {
  return JSON.parse(readFileSync(recentsFile(app.home), "utf8"));
}

async function projectWindows(path: string): Promise<WindowInfo[]> {
  const windows = await invokeOk<WindowInfo[]>(driver, "list_open_windows");
  return windows.filter((w) => w.project_path === path);
}

async function notice(): Promise<string> {
  return until(async () => {
    const found = await driver.findElements(By.css("[role=alert]"));
    return found.length ? text(found[0]) : null;
  }, "the notice");
}

async function setTheme(label: string): Promise<void> {
  await waitFor(async () => {
    const toggle = await driver.findElement(By.css('header button[aria-label^="Theme: "]'));
    if ((await toggle.getAttribute("aria-label")) === label) return true;
    await toggle.click();
    return false;
  }, label);
}

describe("the start screen", () => {
  it("lists the recent projects with their git state", async () => {
    expect(await statusOf(fx.handbook)).toContain("up to date");
    expect(await statusOf(fx.merging)).toContain("merge in progress");
    expect(await statusOf(fx.moved)).toBe("Not available — folder may have moved");

    const unpushed = await (await entryOf(fx.ahead)).findElement(By.css('[title$="unpushed commits"]'));
    expect(await unpushed.getAttribute("title")).toBe("2 unpushed commits");
    expect(await text(unpushed)).toBe("2");
  });

  it("looks right in the light and the dark theme", async () => {
    for (const path of [fx.handbook, fx.ahead, fx.merging, fx.moved]) await statusOf(path);
    for (const [label, name] of [
      ["Theme: Light", "start-screen-light"],
      ["Theme: Dark", "start-screen-dark"],
    ]) {
      await setTheme(label);
      const dark = await driver.executeScript<boolean>("return document.documentElement.classList.contains('dark')");
      expect(dark).toBe(label === "Theme: Dark");
      await painted();
      await screenshot(driver, name);
    }
    await setTheme("Theme: System");
  });

  it("asks for the window of an entry whose folder is gone, then drops the entry", async () => {
    await (await entryOf(fx.gone)).findElement(By.css("button")).click();
    expect(await notice()).toMatch(/^Couldn't open project window: invalid project path /);
    expect(await notice()).toContain(fx.gone);
    await waitFor(() => !recents().some((e) => e.path === fx.gone), "the gone entry off disk");
    await waitFor(async () => {
      const items = await Promise.all((await driver.findElements(By.css("main li"))).map(text));
      return items.length > 0 && !items.some((item) => item.includes(fx.gone));
    }, "the gone entry off the screen");
    expect(recents().map((e) => e.path)).toEqual([fx.handbook, fx.ahead, fx.merging, fx.moved]);
  });

  it("keeps pinning, unpinning and removing in recent.json", async () => {
    await clickInEntry(fx.handbook, "Pin handbook");
    await waitFor(() => recents().find((e) => e.path === fx.handbook)?.pinned, "handbook pinned on disk");
    await waitFor(async () => (await driver.findElements(By.xpath("//h2[.='Pinned']"))).length === 1, "the Pinned section");

    await clickInEntry(fx.handbook, "Unpin handbook");
    await waitFor(() => recents().find((e) => e.path === fx.handbook)?.pinned === false, "handbook unpinned on disk");
    await waitFor(async () => (await driver.findElements(By.xpath("//h2[.='Pinned']"))).length === 0, "no Pinned section");

    await clickInEntry(fx.moved, "Remove moved-away from recent");
    await waitFor(() => !recents().some((e) => e.path === fx.moved), "the moved entry gone from disk");
    expect(recents().map((e) => e.path)).toEqual([fx.handbook, fx.ahead, fx.merging]);
  });

  it("refuses a folder outside any git working tree", async () => {
    await inPage(driver, "window.__bridgeAutomation.presetFolderDialog(arguments[0]).then(done, done)", fx.loose);
    await (await button("Open folder…")).click();
    expect(await notice()).toBe(
      "Not a Verdalune project — folder must be inside a git working tree and contain a `.project/` directory.",
    );
    expect(await projectWindows(fx.loose)).toEqual([]);
  });

  it("offers to initialise a working tree without docs and opens it with its first page", async () => {
    await inPage(driver, "window.__bridgeAutomation.presetFolderDialog(arguments[0]).then(done, done)", fx.bare);
    await (await button("Open folder…")).click();
    const prompt = await until(async () => {
      const found = await driver.findElements(By.xpath("//p[starts-with(., 'Opened')]"));
      return found.length ? text(found[0]) : null;
    }, "the init prompt");
    expect(prompt).toBe("Opened bare, but there's no docs yet.");
    expect(await driver.findElements(By.css("[role=alert]"))).toEqual([]);

    await (await button("Initialize docs")).click();
    const index = join(fx.bare, ".project/docs/index.md");
    await waitFor(() => existsSync(index), "index.md");
    expect(readFileSync(index, "utf8")).toContain("title: bare\n");
    await waitFor(async () => (await projectWindows(fx.bare)).length === 1, "the window of bare");
    expect(recents()[0].path).toBe(fx.bare);
  });

  it("opens a project in its own window once and focuses it the second time", async () => {
    await driver.switchTo().window(picker);
    const openHandbook = async () => (await entryOf(fx.handbook)).findElement(By.css("button")).click();
    // Only a page that shows its own window raises "project-window:ready"; the native reveal
    // fallback does not. A never-shown web view runs no animation frames, so this also guards
    // the page against waiting for them.
    await inPage(
      driver,
      `window.__readyPaths = [];
       window.__bridge.listen("project-window:ready", (e) => window.__readyPaths.push(e.payload.path)).then(() => done(null));`,
    );
    const readyPaths = async () =>
      (await driver.executeScript<(string | null)[]>("return window.__readyPaths")).filter((p) => p === fx.handbook);

    await openHandbook();
    const [window] = await until(async () => {
      const found = await projectWindows(fx.handbook);
      return found.length ? found : null;
    }, "the window of handbook");
    await waitFor(async () => (await readyPaths()).length > 0, "the project window to show itself");
    await waitFor(async () => (await driver.findElements(By.css('[aria-label="Opening project"]'))).length === 0, "the opening mark to clear");

    await openHandbook();
    await waitFor(async () => (await driver.findElements(By.css('[aria-label="Opening project"]'))).length === 0, "the opening mark to clear again");
    expect(await projectWindows(fx.handbook)).toEqual([window]);
    // Raised, not created: the page was already shown and does not show itself again.
    expect(await readyPaths()).toEqual([fx.handbook]);

    await switchToLabel(driver, window.label);
    await waitFor(() => driver.executeScript<boolean>("return document.hasFocus()"), "the project window to have the focus");
    // The page shows the start screen until its folder has checked out as a project.
    await waitFor(async () => (await text(await driver.findElement(By.css("h1")))) === "handbook", "the project page");
    await driver.switchTo().window(picker);
  });
});
