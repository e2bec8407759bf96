// The program on a Linux desktop, seen whole: one theme everywhere (the native menu bar in the
// page's colours under any GTK theme, diagrams and sketches drawn again when the theme changes),
// the real folder dialog typed into, texts that fit a window 1,024 pixels wide, a logout held
// while drafts are unsaved, and the window state and the drafts kept when a signal ends the
// program.
import { execFileSync, spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { By } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, invokeOk, makeProject, programPath, repoRoot, screenshot, startApp, switchToLabel, waitFor } from "./harness";
import { readPng } from "./png";
import { startWithPages, switchToProjectWindow } from "./projectWindow";
import { contrast, regionColours, type Rgb, screenShot, windowShot } from "./screen";
import { git } from "./workspace-fixtures";

let work: string;

beforeAll(() => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-desktop-")));
});

afterAll(() => {
  rmSync(work, { recursive: true, force: true });
});

/** Runs xdotool on the test display; fails with its own words. */
function xdotool(...args: string[]): string {
  const run = spawnSync("xdotool", args, { env: process.env, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`xdotool ${args.join(" ")}: ${run.stderr || `exit ${run.status}`}`);
  return run.stdout;
}

describe("the folder dialog", () => {
  let app: AppSession;

  beforeAll(async () => {
    app = await startApp();
    await switchToLabel(app.driver, "picker");
  });
  afterAll(async () => {
    await app?.close();
  });

  // Typed as a user does: "/" opens the location entry, and a path ending in "/." is what the
  // entry's completion of hidden names (".git", ".project") leaves after the folder's name.
  it.each([
    ["a path ended by the completion's dot, Enter", "dotted", "/.", "Return"],
    ["the plain path, the Open button", "plain", "", "alt+o"],
  ])("opens the folder typed: %s", async (_case, name, ending, confirm) => {
    const project = makeProject(work, name);
    git(project, "init", "-q");
    const d = app.driver;
    await switchToLabel(d, "picker");
    await d.findElement(By.xpath("//button[.//*[text()='Open folder…']]")).click();
    const dialog = await waitFor(() => xdotool("search", "--onlyvisible", "--name", "^Open Folder$").trim().split("\n")[0], "the folder dialog");
    xdotool("windowfocus", "--sync", dialog);
    // The dialog lists its first folder before it takes keys.
    await new Promise((r) => setTimeout(r, 500));
    xdotool("type", "--delay", "40", project + ending);
    await new Promise((r) => setTimeout(r, 800));
    screenShot(`folder-dialog-typed-${name}`);
    xdotool("key", confirm);
    const label = await waitFor(async () => {
      for (const handle of await d.getAllWindowHandles()) {
        await d.switchTo().window(handle);
        const found = await d.executeScript<string | null>("return new URLSearchParams(location.search).get('path');");
        if (found === project) return handle;
      }
      return null;
    }, "the typed project's window");
    expect(label).toBeTruthy();
  });
});

/** The X id and place of the first shown window whose title is `title`. */
function windowNamed(title: string): { id: string; x: number; y: number } {
  const id = xdotool("search", "--onlyvisible", "--name", `^${title}$`).trim().split("\n")[0];
  const place = /Position: (\d+),(\d+)/.exec(xdotool("getwindowgeometry", id));
  return { id, x: Number(place?.[1] ?? 0), y: Number(place?.[2] ?? 0) };
}

/** The open menus of the program: its shown windows under its own name (app windows carry titles). */
function openMenuIds(): string[] {
  const listing = execFileSync("xwininfo", ["-root", "-children"], { env: process.env, encoding: "utf8" });
  const viewable = (id: string) => execFileSync("xwininfo", ["-id", id], { env: process.env, encoding: "utf8" }).includes("IsViewable");
  return [...listing.matchAll(/^\s+(0x[0-9a-f]+) "verdalune-docs": \([^)]*\)\s+(\d+)x(\d+)/gm)]
    .filter((m) => Number(m[2]) > 40 && Number(m[3]) > 40 && viewable(m[1]))
    .map((m) => m[1]);
}

/**
 * Opens the File menu by a click on its title and answers the colours it is drawn in. Under Xvfb
 * a menu now and then stays unpainted (it does so without the program's colours too); it is then
 * closed and opened again.
 */
async function openedMenuColours(window: { x: number; y: number }, name: string): Promise<{ background: Rgb; text: Rgb }> {
  for (let attempt = 0; attempt < 5; attempt++) {
    xdotool("mousemove", String(window.x + 18), String(window.y + 12), "click", "1");
    const deadline = Date.now() + 3000;
    while (Date.now() < deadline) {
      const menu = openMenuIds()[0];
      if (menu) {
        const shot = windowShot(menu, name);
        const shown = regionColours(shot, 0, 0, shot.width, shot.height);
        if (contrast(shown.text, shown.background) > 1) return shown;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    xdotool("key", "Escape");
    await waitFor(() => openMenuIds().length === 0, "the menu to close");
  }
  throw new Error("the File menu was never drawn");
}

const hex = (rgb: Rgb) => "#" + rgb.map((c) => c.toString(16).padStart(2, "0")).join("");

describe("the menu bar", () => {
  const PAGE_COLOUR = { light: "#fafafa", dark: "#09090b" };

  // The page paints the window; a bar in the GTK theme's own colours would put its labels light
  // on light, or dark on dark.
  it.each([
    ["Adwaita:dark", "light"],
    ["Adwaita", "dark"],
  ] as const)("under the GTK theme %s with the app %s takes the page's colours, every label readable", async (gtkTheme, mode) => {
    const app = await startApp({ env: { GTK_THEME: gtkTheme } });
    try {
      const d = app.driver;
      await switchToLabel(d, "picker");
      await inPageAsync(d, "localStorage.setItem('docs-app:theme', arguments[0]);", mode);
      await d.navigate().refresh();
      await switchToLabel(d, "picker");
      await waitFor(
        () => d.executeScript<boolean>("return document.documentElement.classList.contains('dark') === (arguments[0] === 'dark') && !!document.querySelector('h1');", mode),
        `the start screen in the ${mode} theme`,
      );
      // Its first frames on screen, so the picture shows the page under the bar too.
      await d.executeAsyncScript("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 300)));");
      const picker = windowNamed("Verdalune Docs");
      const name = `menu-bar-${gtkTheme.replace(":", "-")}-app-${mode}`;
      const bar = await waitFor(() => {
        const colours = regionColours(screenShot(name), picker.x, picker.y + 2, picker.x + 300, picker.y + 20);
        return hex(colours.background) === PAGE_COLOUR[mode] && colours;
      }, "the bar in the page's colour");
      expect(contrast(bar.text, bar.background)).toBeGreaterThanOrEqual(4.5);

      // An open menu follows the window it belongs to.
      const colours = await openedMenuColours(picker, `${name}-file-menu`);
      expect(contrast(colours.text, colours.background)).toBeGreaterThanOrEqual(4.5);
      expect(contrast(colours.background, bar.background)).toBeLessThan(1.5);
      xdotool("key", "Escape");
    } finally {
      await app.close();
    }
  });
});

describe("a theme switched twice", () => {
  const PAGE = [
    "# Themes",
    "",
    "```mermaid",
    "graph LR",
    "  Write --> Review --> Publish",
    "```",
    "",
    "```fendra",
    'element card 20 20 260 140 "Release checklist"',
    'element button 40 100 120 36 "Publish"',
    "```",
    "",
  ].join("\n");

  // The mean lightness (0 to 1) of what an element shows on screen.
  async function lightness(app: AppSession, selector: string): Promise<number> {
    const d = app.driver;
    const box = await d.executeScript<{ x: number; y: number; w: number; h: number }>(
      `const el = document.querySelector(arguments[0]); el.scrollIntoView({ block: "center", behavior: "instant" });
       const r = el.getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height };`,
      selector,
    );
    const shot = readPng(Buffer.from(await d.takeScreenshot(), "base64"));
    let sum = 0;
    let count = 0;
    for (let y = Math.max(0, Math.floor(box.y)); y < Math.min(shot.height, box.y + box.h); y += 2) {
      for (let x = Math.max(0, Math.floor(box.x)); x < Math.min(shot.width, box.x + box.w); x += 2) {
        const [r, g, b] = shot.at(x, y);
        sum += (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
        count++;
      }
    }
    return sum / count;
  }

  it("draws the diagram and the sketch again in each theme, and back, without a reload", async () => {
    const session = await startWithPages("themes", { "index.md": PAGE });
    try {
      const { app } = session;
      const d = app.driver;
      const diagram = "[data-testid=mermaid-diagram] .diagram-svg svg";
      const sketch = "fendra-view";
      await waitFor(() => d.executeScript<boolean>("return !!document.querySelector(arguments[0]) && !!document.querySelector(arguments[1])?.shadowRoot?.querySelector('canvas:not([hidden])');", diagram, sketch), "the diagram and the sketch drawn");
      const dark = () => d.executeScript<boolean>("return document.documentElement.classList.contains('dark');");
      expect(await dark()).toBe(false);
      const loaded = await d.executeScript<number>("return performance.timeOrigin;");
      const light = { diagram: await lightness(app, diagram), sketch: await lightness(app, sketch) };
      expect(light.diagram).toBeGreaterThan(0.8);
      expect(light.sketch).toBeGreaterThan(0.8);

      const toggle = () => inPageAsync(d, "await window.__bridgeAutomation.activateMenuItem('menu:toggle-theme');");
      await toggle();
      await waitFor(dark, "the dark theme");
      const inDark = await waitFor(async () => {
        const shown = { diagram: await lightness(app, diagram), sketch: await lightness(app, sketch) };
        return shown.diagram < 0.3 && shown.sketch < 0.3 && shown;
      }, "the diagram and the sketch drawn dark");
      await screenshot(d, "theme-switched-dark-sketch");
      await lightness(app, diagram);
      await screenshot(d, "theme-switched-dark-diagram");

      await toggle();
      await waitFor(async () => !(await dark()), "the light theme again");
      const back = await waitFor(async () => {
        const shown = { diagram: await lightness(app, diagram), sketch: await lightness(app, sketch) };
        return Math.abs(shown.diagram - light.diagram) < 0.03 && Math.abs(shown.sketch - light.sketch) < 0.03 && shown;
      }, "the diagram and the sketch drawn light again");
      await screenshot(d, "theme-switched-light-again");
      expect(back.diagram).toBeGreaterThan(inDark.diagram);
      expect(await d.executeScript<number>("return performance.timeOrigin;")).toBe(loaded);
    } finally {
      await session.close();
    }
  });
});

/**
 * What spills sideways in the window: the page's own width against the window's, every element
 * that scrolls sideways (the page's content, its code and tables, may), every element of the
 * status bar drawn outside it or over its neighbours, and every text cut with an ellipsis that keeps no hint of its
 * whole self.
 */
const SPILLS = `
  const shown = (el) => el.getClientRects().length > 0 && getComputedStyle(el).visibility === "visible";
  const words = (text) => (text || "").replace(/\\s+/g, " ").trim();
  const scrolling = [];
  const uncut = [];
  const spilling = [];
  for (const el of document.querySelectorAll("body *")) {
    if (!shown(el) || el.closest("article, pre, table, .cm-editor, .ProseMirror")) continue;
    const style = getComputedStyle(el);
    const wider = el.scrollWidth > el.clientWidth + 1;
    if (wider && (style.overflowX === "auto" || style.overflowX === "scroll")) scrolling.push(el.tagName + "." + String(el.className).slice(0, 60));
    if (wider && style.textOverflow === "ellipsis") {
      const text = words(el.textContent);
      const hint = words(el.closest("[title]")?.getAttribute("title"));
      if (!hint.includes(text.replace(/^· /, ""))) uncut.push(text);
    }
  }
  const bar = document.querySelector("footer");
  if (bar) {
    const edge = bar.getBoundingClientRect();
    for (const el of bar.querySelectorAll("*")) {
      const r = el.getBoundingClientRect();
      const over = el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).overflowX === "visible";
      if (r.width > 0 && (over || r.right > edge.right + 0.5 || r.left < edge.left - 0.5)) spilling.push(words(el.textContent).slice(0, 40));
    }
  }
  return { page: document.scrollingElement.scrollWidth - window.innerWidth, scrolling, uncut, spilling };
`;

interface Spills {
  page: number;
  scrolling: string[];
  uncut: string[];
  spilling: string[];
}

describe("a window 1,024 pixels wide", () => {
  // Long words everywhere the status bar and the header show them.
  const BRANCH = "a-rather-long-branch-name-for-the-installer-rewrite";
  const SUBJECT = "Rewrite the getting started guide for the new installer, with every platform's screenshots and the troubleshooting section moved";
  const AUTHOR = "Alexandra Featherstonehaugh-Montgomery-Wolfeschlegelsteinhausenbergerdorff of the Documentation Team";

  it("scrolls nowhere sideways, and every text cut to fit keeps its whole self as a hint", async () => {
    const root = makeProject(join(work, "a-folder-with-a-name-long-enough-to-be-cut-in-the-header-and-the-list-of-projects"), "long-words");
    git(root, "init", "-q", "-b", BRANCH);
    git(root, "add", "-A");
    git(root, "commit", "-q", "--author", `${AUTHOR} <docs@example.invalid>`, "-m", SUBJECT);
    // A change not yet published, so the bar shows the publish button too.
    writeFileSync(join(root, ".project/docs/index.md"), "# Welcome\n\nChanged.\n");
    const app = await startApp({ args: [root] });
    const seen: Record<string, Spills> = {};
    const look = async (state: string) => {
      await waitFor(() => app.driver.executeScript<boolean>("return !!document.querySelector('h1, footer');"), `the ${state} view`);
      await new Promise((r) => setTimeout(r, 800));
      seen[state] = await app.driver.executeScript<Spills>(SPILLS);
      await screenshot(app.driver, `width-1024-${state}`);
    };
    try {
      await switchToProjectWindow(app, 1);
      const d = app.driver;
      await d.manage().window().setRect({ width: 1024, height: 700 });
      await waitFor(() => d.executeScript<boolean>("return window.innerWidth === 1024;"), "the window 1,024 pixels wide");
      await waitFor(() => d.executeScript<boolean>("return (document.querySelector('footer')?.textContent ?? '').includes('Rewrite');"), "the page's last change in the status bar");
      await look("reading");
      await d.executeScript("[...document.querySelectorAll('footer button')].find((b) => b.textContent.startsWith('Page history:')).click();");
      await look("history");
      await d.executeScript("document.querySelector('[aria-label=\"Close history\"]').click();");
      await inPageAsync(d, "window.__workspaceStore.update({ editMode: true });");
      await look("rich");
      await inPageAsync(d, "window.__workspaceStore.setFlavour('markdown');");
      await look("markdown");
      // The start screen, the project in its list of recent ones.
      const entry = { path: root, display_name: `long-words, ${SUBJECT.toLowerCase()}`, last_opened_at: "2026-12-15T10:00:00Z", pinned: false };
      await invokeOk(d, "push_recent", { entry });
      await invokeOk(d, "open_picker_window");
      await switchToLabel(d, "picker");
      await d.manage().window().setRect({ width: 1024, height: 700 });
      await waitFor(() => d.executeScript<boolean>("return window.innerWidth === 1024 && document.body.textContent.includes('long-words');"), "the recent project listed");
      await look("start");
    } finally {
      await app.close();
    }
    const none: Spills = { page: 0, scrolling: [], uncut: [], spilling: [] };
    expect(seen).toEqual({ reading: none, history: none, rich: none, markdown: none, start: none });
  });
});

/** The program's process of a session: the one started from the program's file with its home. */
function programOf(app: AppSession): number {
  for (const pid of readdirSync("/proc")) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, "utf8").split("\0");
      const environment = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
      if (command[0] === programPath && environment.includes(`HOME=${app.home}`)) return Number(pid);
    } catch {
      // ended meanwhile
    }
  }
  throw new Error(`no program process with the home ${app.home}`);
}

const alive = (pid: number) => existsSync(`/proc/${pid}`) && !/^State:\s+Z/m.test(readFileSync(`/proc/${pid}/status`, "utf8"));

/** Sends `signal` to the session's program and waits for it to end. */
async function endBy(app: AppSession, signal: NodeJS.Signals): Promise<void> {
  const pid = programOf(app);
  process.kill(pid, signal);
  await waitFor(() => !alive(pid), `the program to end on ${signal}`, 10_000);
}

/** A home of two sessions, once the last has ended (its web processes may still be writing caches). */
const removeHome = (home: string) => rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });

const configFile = (app: AppSession, name: string) => join(app.home, ".config/cloud.verdalune.docs", name);

/** The session manager of the build's tools on a bus of its own, and what it was asked. */
async function startSessionBus(folder: string): Promise<{ address: string; calls: () => string[]; stop: () => void }> {
  const address = `unix:path=${join(folder, "session-bus")}`;
  const daemon = spawn("dbus-daemon", ["--session", "--nofork", `--address=${address}`, "--print-address=1"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  // The daemon prints its address once it listens; a manager started before that finds no bus.
  let listening = false;
  daemon.stdout.on("data", () => (listening = true));
  await waitFor(() => listening, "the session bus listening", 10_000);
  const printed: string[] = [];
  const manager = spawn(join(repoRoot, "build/native/tools/vd_fake_session_manager"), [], {
    env: { PATH: process.env.PATH, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["ignore", "pipe", "inherit"],
  });
  manager.stdout.on("data", (chunk: Buffer) => printed.push(chunk.toString()));
  const calls = () => printed.join("").split("\n").filter((line) => line !== "" && line !== "owned");
  const stop = () => {
    manager.kill();
    daemon.kill();
  };
  try {
    await waitFor(() => printed.join("").includes("owned"), "the session manager on its bus", 10_000);
  } catch (error) {
    stop();
    throw error;
  }
  return { address, calls, stop };
}

describe("a window with unsaved drafts", () => {
  it("asks the desktop session to hold a logout while it has them, and lets go when they are gone", async () => {
    const root = makeProject(work, "held-logout");
    git(root, "init", "-q");
    const bus = await startSessionBus(work);
    const app = await startApp({ args: [root], env: { DBUS_SESSION_BUS_ADDRESS: bus.address } });
    try {
      await switchToProjectWindow(app, 1);
      const d = app.driver;
      await waitFor(() => inPageAsync<boolean>(d, "return window.__workspaceStore.getSnapshot().saved?.state === 'ready';"), "the page read");
      // Drafts are typed into a window on screen.
      await waitFor(() => inPageAsync<boolean>(d, "return await window.__bridgeAutomation.isVisible();"), "the window shown", 10_000);
      expect(bus.calls()).toEqual([]);
      await inPageAsync(d, "window.__workspaceStore.changeText(arguments[0]);", "# Welcome\n\nA draft.\n");
      // The program's id, the window's X id, the reason, and flag 1: a logout.
      const held = await waitFor(() => bus.calls().find((call) => call.startsWith("Inhibit ")), "the logout held");
      expect(held).toMatch(/^Inhibit \('cloud\.verdalune\.docs', [1-9]\d*, 'Unsaved changes', 1\) -> 1$/);
      // A second draft asks nothing more.
      await inPageAsync(d, "window.__workspaceStore.changeText(arguments[0]);", "# Welcome\n\nA longer draft.\n");
      await new Promise((r) => setTimeout(r, 300));
      await inPageAsync(d, "window.__workspaceStore.changeText(arguments[0]);", "# Welcome\n");
      await waitFor(() => bus.calls().includes("Uninhibit (1,)"), "the hold let go");
      expect(bus.calls()).toHaveLength(2);
    } finally {
      await app.close();
      bus.stop();
    }
  });
});

describe("a signal ending the program", () => {
  const PLACE = { x: 140, y: 90, width: 980, height: 640 };

  async function movedProjectWindow(app: AppSession): Promise<string> {
    await switchToProjectWindow(app, 1);
    const d = app.driver;
    await d.manage().window().setRect(PLACE);
    await waitFor(async () => {
      const rect = await d.manage().window().getRect();
      return rect.x === PLACE.x && rect.y === PLACE.y && rect.width === PLACE.width && rect.height === PLACE.height;
    }, "the window at its new place");
    return d.executeScript<string>("return window.__bridge.window.label;");
  }

  it.each(["SIGTERM", "SIGINT", "SIGHUP"] as const)("%s writes the window's place, as closing the last window does", async (signal) => {
    const root = makeProject(work, `signal-${signal}`);
    git(root, "init", "-q");
    const app = await startApp({ args: [root] });
    try {
      const label = await movedProjectWindow(app);
      rmSync(configFile(app, ".window-state.json"), { force: true });
      await endBy(app, signal);
      const states = JSON.parse(readFileSync(configFile(app, ".window-state.json"), "utf8")) as Record<string, Record<string, unknown>>;
      expect(states[label]).toMatchObject(PLACE);
    } finally {
      await app.close();
    }
  });

  it("SIGTERM after moving the window: the next start opens it where it was", async () => {
    const root = makeProject(work, "signal-restored");
    git(root, "init", "-q");
    const first = await startApp({ args: [root] });
    try {
      await movedProjectWindow(first);
      await endBy(first, "SIGTERM");
    } finally {
      await first.close({ keepHome: true });
    }
    const again = await startApp({ home: first.home, args: [root] });
    try {
      await switchToProjectWindow(again, 1);
      // The window is placed before it is first shown; the driver reads its place once it is.
      const shown = () => again.driver.executeScript<boolean>("return document.visibilityState === 'visible';");
      await waitFor(shown, "the window shown");
      const rect = await waitFor(async () => {
        const now = await again.driver.manage().window().getRect();
        return now.x === PLACE.x && now.y === PLACE.y && now;
      }, "the window at its saved place", 5000);
      expect(rect).toMatchObject(PLACE);
    } finally {
      await again.close();
      removeHome(first.home);
    }
  });

  it("SIGTERM with a draft: the page stays as saved, and the draft comes back when the project opens again", async () => {
    const root = makeProject(work, "signal-draft");
    git(root, "init", "-q");
    const page = join(root, ".project/docs/index.md");
    const edited = "# Welcome\n\nTyped before the logout.\n";
    const first = await startApp({ args: [root] });
    try {
      await switchToProjectWindow(first, 1);
      const d = first.driver;
      const label = await d.executeScript<string>("return window.__bridge.window.label;");
      await waitFor(() => inPageAsync<boolean>(d, "return window.__workspaceStore.getSnapshot().saved?.state === 'ready';"), "the page read");
      await inPageAsync(d, "window.__workspaceStore.changeText(arguments[0]);", edited);
      // The window told the program it holds a draft (so the session is asked to hold a logout).
      await waitFor(
        async () => (await inPageAsync<{ unsaved_drafts: Record<string, number> }>(d, "return await window.__bridgeAutomation.recorded();")).unsaved_drafts[label] === 1,
        "the draft reported",
      );
      await endBy(first, "SIGTERM");
      expect(readFileSync(page, "utf8")).toBe("# Welcome\n");
      expect(existsSync(configFile(first, "kept-drafts.json"))).toBe(true);
    } finally {
      await first.close({ keepHome: true });
    }
    const again = await startApp({ home: first.home, args: [root] });
    try {
      await switchToProjectWindow(again, 1);
      const d = again.driver;
      const draft = await waitFor(
        () => inPageAsync<string | null>(d, "return window.__workspaceStore.getSnapshot().drafts.get('index.md')?.text ?? null;"),
        "the kept draft back",
      );
      expect(draft).toBe(edited);
      await waitFor(() => d.executeScript<boolean>("return document.body.textContent.includes('Typed before the logout.');"), "the draft on screen");
      await waitFor(() => d.executeScript<boolean>("return document.body.textContent.includes('were kept when the program ended');"), "the toast");
      await screenshot(d, "signal-draft-back");
      expect(readFileSync(page, "utf8")).toBe("# Welcome\n");
      // Taken back: kept no longer.
      expect(existsSync(configFile(again, "kept-drafts.json"))).toBe(false);
    } finally {
      await again.close();
      removeHome(first.home);
    }
  });
});
