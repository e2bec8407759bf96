// The application menu, real key presses, later launches handed to the running instance, deep
// links and the window state kept between runs.
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  type AppSession,
  inPageAsync,
  invokeOk,
  makeHome,
  makeProject,
  programPath,
  startApp,
  switchToLabel,
  waitFor,
} from "./harness";

interface WindowInfo {
  label: string;
  project_path: string | null;
}

interface ShownItem {
  depth: number;
  label: string;
  id: string;
  accel: string;
  enabled: boolean;
  submenu: boolean;
}

let work: string;

beforeAll(() => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-menu-")));
});

afterAll(() => {
  rmSync(work, { recursive: true, force: true });
});

async function menuItems(app: AppSession): Promise<ShownItem[]> {
  return inPageAsync<ShownItem[]>(app.driver, "return window.__bridgeAutomation.menuItems();");
}

async function clickMenuItem(app: AppSession, id: string): Promise<boolean> {
  return inPageAsync<boolean>(app.driver, "return window.__bridgeAutomation.activateMenuItem(arguments[0]);", id);
}

function enabledOf(items: ShownItem[], id: string): boolean | undefined {
  return items.find((item) => item.id === id)?.enabled;
}

// The items of the Open Recent submenu, as "label|id|accel".
function openRecent(items: ShownItem[]): string[] {
  const start = items.findIndex((item) => item.submenu && item.label === "Open Recent");
  const out: string[] = [];
  for (let i = start + 1; i < items.length && items[i].depth > items[start].depth; i++) {
    out.push(`${items[i].label}|${items[i].id}|${items[i].accel}`);
  }
  return out;
}

// Runs the program a second time, as a user or the desktop would, with the running session's
// home and runtime folder; answers its exit code.
async function laterLaunch(app: AppSession, args: string[], cwd = work): Promise<number | null> {
  const child = spawn(programPath, args, { env: app.env, cwd, stdio: "ignore" });
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      child.kill("SIGKILL");
      reject(new Error("the later launch did not end within 20 s"));
    }, 20_000);
    child.once("exit", (code) => {
      clearTimeout(timer);
      resolve(code);
    });
  });
}

async function openWindows(app: AppSession): Promise<WindowInfo[]> {
  return invokeOk<WindowInfo[]>(app.driver, "list_open_windows");
}

// Hands one more folder over and waits for its window; answers that window's label.
async function handledAll(app: AppSession, name: string): Promise<string> {
  const folder = makeProject(work, name);
  expect(await laterLaunch(app, [folder])).toBe(0);
  const found = await waitFor(
    async () => (await openWindows(app)).find((w) => w.project_path === folder),
    `the window of ${name}`,
  );
  return found.label;
}

describe("the application menu", () => {
  let app: AppSession;
  let project: string;
  let projectLabel: string;

  beforeAll(async () => {
    project = makeProject(work, "menu-handbook");
    app = await startApp();
    await switchToLabel(app.driver, "picker");
  });
  afterAll(async () => {
    await app?.close();
  });

  it("shows the six submenus and starts in the picker with the project-only items disabled", async () => {
    const items = await menuItems(app);
    expect(items.filter((item) => item.depth === 0).map((item) => item.label)).toEqual([
      "File",
      "Edit",
      "View",
      "Project",
      "Window",
      "Help",
    ]);
    const projectOnly = ["menu:save", "menu:publish", "menu:sync", "menu:reveal-in-finder", "menu:toggle-edit", "menu:toggle-sidebar", "menu:toggle-toc"];
    expect(projectOnly.map((id) => enabledOf(items, id))).toEqual(projectOnly.map(() => false));
    expect(enabledOf(items, "menu:toggle-theme")).toBe(true);
    expect(openRecent(items)).toEqual(["(no recent projects)|menu:recent-empty|"]);
    expect(enabledOf(items, "menu:recent-empty")).toBe(false);
  });

  it("enables the project-only items in a project window and disables them when the picker gains the focus", async () => {
    const info = await invokeOk<WindowInfo>(app.driver, "open_project_window", { path: project });
    projectLabel = info.label;
    await waitFor(async () => enabledOf(await menuItems(app), "menu:save") === true, "Save to be enabled");
    expect(enabledOf(await menuItems(app), "menu:toggle-theme")).toBe(true);
    // The project page shows (and focuses) its window when it is ready; only then can the picker
    // take the focus from it.
    await switchToLabel(app.driver, projectLabel);
    await waitFor(
      () => inPageAsync<boolean>(app.driver, "return window.__bridgeAutomation.isVisible();"),
      "the project window to be shown",
    );

    await invokeOk(app.driver, "open_picker_window");
    await waitFor(async () => enabledOf(await menuItems(app), "menu:save") === false, "Save to be disabled");

    await invokeOk(app.driver, "open_project_window", { path: project });
    await waitFor(async () => enabledOf(await menuItems(app), "menu:publish") === true, "Publish to be enabled again");
    expect((await openWindows(app)).map((w) => w.label).sort()).toEqual([projectLabel, "picker"].sort());
  });

  it("rebuilds Open Recent after the recents change, pinned entries marked, and Clear Recents keeps only the pinned", async () => {
    await switchToLabel(app.driver, "picker");
    const entry = (path: string, name: string) => ({
      entry: { path, display_name: name, last_opened_at: "2026-12-15T10:00:00Z", pinned: false },
    });
    await invokeOk(app.driver, "push_recent", entry("/srv/guide", "Guide"));
    await invokeOk(app.driver, "push_recent", entry(project, "menu-handbook"));
    await invokeOk(app.driver, "set_pinned", { path: "/srv/guide", pinned: true });
    await waitFor(
      async () => openRecent(await menuItems(app)).length === 3,
      "Open Recent to list both projects",
    );
    expect(openRecent(await menuItems(app))).toEqual([
      `menu-handbook|menu:recent:${project}|<Primary>1`,
      "\u{1F4CC} Guide|menu:recent:/srv/guide|<Primary>2",
      "Clear Recents|menu:recent-clear|",
    ]);
  });

  it("opens a recent project from its item, and Clear Recents removes the unpinned entries", async () => {
    expect(await clickMenuItem(app, `menu:recent:${project}`)).toBe(true);
    await waitFor(async () => (await openWindows(app)).some((w) => w.label === projectLabel), "the project window");

    await inPageAsync(
      app.driver,
      `window.__recentCleared = false;
       await window.__bridge.listen("menu:recent-clear", () => { window.__recentCleared = true; });`,
    );
    expect(await clickMenuItem(app, "menu:recent-clear")).toBe(true);
    await waitFor(
      async () => openRecent(await menuItems(app)).length === 2,
      "Open Recent to keep only the pinned entry",
    );
    expect(openRecent(await menuItems(app))[0]).toBe("\u{1F4CC} Guide|menu:recent:/srv/guide|<Primary>1");
    const left = await invokeOk<Array<{ path: string }>>(app.driver, "list_recent");
    expect(left.map((e) => e.path)).toEqual(["/srv/guide"]);
    await waitFor(
      () => inPageAsync<boolean>(app.driver, "return window.__recentCleared;"),
      "menu:recent-clear to reach the page",
    );
  });
});

describe("a real key press", () => {
  let app: AppSession;
  let label: string;

  beforeAll(async () => {
    app = await startApp({ args: [makeProject(work, "keys-handbook")] });
    const windows = await openWindows(app);
    label = windows[0].label;
    await switchToLabel(app.driver, label);
  });
  afterAll(async () => {
    await app?.close();
  });

  // Counts, in the page, the Ctrl+S key downs it sees and the menu:save events that reach it.
  async function pressCtrlS(preventDefault: boolean): Promise<{ keys: number; saves: number }> {
    await inPageAsync(
      app.driver,
      `window.__keyCounts = { keys: 0, saves: 0 };
       if (!window.__keyCountersInstalled) {
         window.__keyCountersInstalled = true;
         window.addEventListener("keydown", (event) => {
           if (event.ctrlKey && event.key.toLowerCase() === "s") {
             window.__keyCounts.keys += 1;
             if (window.__preventSave) event.preventDefault();
             // The project workspace saves on Ctrl+S itself; standing it aside here leaves
             // the key to the menu, as a page that does not handle it would.
             else event.stopImmediatePropagation();
           }
         }, true);
         await window.__bridge.listen("menu:save", () => { window.__keyCounts.saves += 1; });
       }
       window.__preventSave = arguments[0];`,
      preventDefault,
    );
    // The window must hold the keyboard focus for the X server to send it the key.
    await invokeOk(app.driver, "open_project_window", { path: join(work, "keys-handbook") });
    await waitFor(async () => (await menuItems(app)).length > 0 && (await inPageAsync<boolean>(app.driver, "return document.hasFocus();")), "the window to have the focus");
    const pressed = spawnSync("xdotool", ["key", "--clearmodifiers", "ctrl+s"], { env: process.env });
    expect(pressed.status).toBe(0);
    await waitFor(
      async () => (await inPageAsync<{ keys: number }>(app.driver, "return window.__keyCounts;")).keys > 0,
      "the page to see the key",
    );
    // Anything the press set off has arrived by now.
    await new Promise((r) => setTimeout(r, 700));
    return inPageAsync(app.driver, "return window.__keyCounts;");
  }

  it("reaches the page first and runs Save once when the page leaves it alone", async () => {
    expect(await pressCtrlS(false)).toEqual({ keys: 1, saves: 1 });
  });

  it("stays with the page when the page handles it", async () => {
    expect(await pressCtrlS(true)).toEqual({ keys: 1, saves: 0 });
  });
});

describe("later launches and the single running instance", () => {
  let app: AppSession;
  let first: string;
  let second: string;

  beforeAll(async () => {
    first = makeProject(work, "launch-first");
    second = makeProject(work, "launch-second é");
    app = await startApp();
    await switchToLabel(app.driver, "picker");
  });
  afterAll(async () => {
    await app?.close();
  });

  it("hands a folder to the running instance, which opens its project window, and ends with 0", async () => {
    expect(await laterLaunch(app, [first])).toBe(0);
    await waitFor(
      async () => (await openWindows(app)).some((w) => w.project_path === first),
      "the project window of the handed folder",
    );
  });

  it("reuses the open project window for the same folder, and raises the picker for no argument", async () => {
    expect(await laterLaunch(app, ["--new", first])).toBe(0);
    expect(await laterLaunch(app, [])).toBe(0);
    expect(await laterLaunch(app, [first])).toBe(0);
    // Later launches are handled in the order they arrive: once a last one has opened its window,
    // the ones before it are done.
    await handledAll(app, "sentinel-1");
    const windows = await openWindows(app);
    expect(windows.filter((w) => w.project_path === first)).toHaveLength(1);
    expect(windows.filter((w) => w.label === "picker")).toHaveLength(1);
  });

  it("takes a relative folder from where the later launch was started", async () => {
    expect(await laterLaunch(app, ["launch-second é"], work)).toBe(0);
    await waitFor(
      async () => (await openWindows(app)).some((w) => w.project_path === second),
      "the project window of the relative folder",
    );
  });

  it("opens the folder of a verdalune:// link, and leaves everything as it was for a folder that does not exist", async () => {
    const linked = makeProject(work, "linked docs");
    const link = `verdalune://open?path=${encodeURIComponent(linked).replace(/%20/g, "+")}`;
    expect(await laterLaunch(app, [link])).toBe(0);
    await waitFor(
      async () => (await openWindows(app)).some((w) => w.project_path === linked),
      "the project window of the linked folder",
    );
    const before = (await openWindows(app)).map((w) => w.label);
    expect(await laterLaunch(app, [join(work, "missing")])).toBe(0);
    const sentinel = await handledAll(app, "sentinel-2");
    expect((await openWindows(app)).map((w) => w.label).sort()).toEqual([...before, sentinel].sort());
  });
});

describe("a link given at the first start", () => {
  it("opens the linked folder's project window instead of being taken as a folder path", async () => {
    const linked = makeProject(work, "first-start link");
    const app = await startApp({ args: [`verdalune://open?path=${encodeURIComponent(linked)}`] });
    try {
      await waitFor(
        async () => (await openWindows(app)).some((w) => w.project_path === linked),
        "the project window of the linked folder",
      );
      expect((await openWindows(app)).map((w) => w.label)).not.toContain("picker");
    } finally {
      await app.close();
    }
  });
});

describe("the window state", () => {
  it("is written when the program ends and applied to the same window at the next start", async () => {
    const home = makeHome();
    try {
      const app = await startApp({ home });
      await switchToLabel(app.driver, "picker");
      const exited = inPageAsync(app.driver, "await window.__bridge.process.exit(0);").catch(() => null);
      await exited;
      const file = join(home, ".config/cloud.verdalune.docs/.window-state.json");
      await waitFor(() => existsSync(file), "the window state file");
      await app.close({ keepHome: true });
      const states = JSON.parse(readFileSync(file, "utf8")) as Record<string, Record<string, unknown>>;
      expect(Object.keys(states)).toContain("picker");
      expect(Object.keys(states.picker)).toEqual(
        expect.arrayContaining(["x", "y", "width", "height", "maximized", "visible", "decorated", "fullscreen"]),
      );

      // The next start gives the picker the size kept for it.
      states.picker = { ...states.picker, width: 900, height: 640, maximized: false, fullscreen: false };
      writeFileSync(file, JSON.stringify(states));
      const again = await startApp({ home });
      try {
        await switchToLabel(again.driver, "picker");
        await waitFor(
          async () => (await again.driver.executeScript<number>("return window.innerWidth;")) === 900,
          "the picker to have its kept width",
        );
      } finally {
        await again.close({ keepHome: true });
      }
    } finally {
      rmSync(home, { recursive: true, force: true });
    }
  });
});
