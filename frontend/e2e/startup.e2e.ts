// Start-up with a folder argument, what persists between runs, the pre-paint theme and the
// page facilities that automation can observe.
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPage, inPageAsync, invokeOk, makeHome, makeProject, startApp, waitFor } from "./harness";

interface WindowInfo {
  label: string;
  project_path: string | null;
}

let work: string;
let home: string;

beforeAll(() => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-start-")));
  home = makeHome();
});

afterAll(() => {
  rmSync(work, { recursive: true, force: true });
  rmSync(home, { recursive: true, force: true });
});

describe("a run started with a folder argument", () => {
  let app: AppSession;
  let project: string;

  beforeAll(async () => {
    project = makeProject(work, "handbook");
    app = await startApp({ home, args: ["--verbose", project] });
  });
  afterAll(async () => {
    await app?.close();
  });

  it("opens that folder's project window and no picker", async () => {
    const d = app.driver;
    const windows = await invokeOk<WindowInfo[]>(d, "list_open_windows");
    expect(windows).toHaveLength(1);
    expect(windows[0].label).toMatch(/^project-[0-9a-f]{8}$/);
    expect(windows[0].project_path).toBe(project);
    expect(await d.executeScript("return window.__bridge.window.label")).toBe(windows[0].label);
  });

  it("applies the stored theme to the page root on load", async () => {
    const d = app.driver;
    const cases: Array<[string, boolean]> = [
      ["dark", true],
      ["light", false],
    ];
    for (const [stored, dark] of cases) {
      await d.executeScript("localStorage.setItem('docs-app:theme', arguments[0]);", stored);
      await d.navigate().refresh();
      const root = await d.executeScript<{ dark: boolean; scheme: string }>(
        "return { dark: document.documentElement.classList.contains('dark'), scheme: document.documentElement.style.colorScheme };",
      );
      expect([stored, root]).toEqual([stored, { dark, scheme: dark ? "dark" : "light" }]);
    }
    await d.executeScript("localStorage.setItem('e2e:persisted', 'yes');");
  });

  it("answers the facilities a page uses", async () => {
    const d = app.driver;
    const answers = await inPageAsync<Record<string, unknown>>(
      d,
      `const b = window.__bridge;
       await window.__bridgeAutomation.presetFolderDialog(arguments[0]);
       const chosen = await b.dialog.openFolder({ title: "Choose" });
       await window.__bridgeAutomation.presetFolderDialog(null);
       const cancelled = await b.dialog.openFolder();
       await b.notification.notify({ title: "Published", body: "3 pages" });
       await b.window.setTitle("Intro — handbook");
       await b.window.setBackgroundColor("#fafafa");
       await b.window.setTheme("light");
       const badColour = await b.window.setBackgroundColor("not a colour").then(() => "accepted", (e) => e);
       const updater = await b.updater.check().then(() => "answered", (e) => e);
       const seen = [];
       await b.listen("e2e:ping", (e) => seen.push(e.payload));
       await b.emit("e2e:ping", { n: 1 });
       await new Promise((r) => setTimeout(r, 100));
       return {
         chosen, cancelled, badColour, updater, seen,
         version: await b.app.getVersion(), name: await b.app.getName(),
         granted: await b.notification.isPermissionGranted(),
         link: await b.deepLink.getCurrent(),
         recorded: await window.__bridgeAutomation.recorded(),
       };`,
      work,
    );
    expect(answers).toMatchObject({
      chosen: work,
      cancelled: null,
      badColour: "invalid colour not a colour",
      // No manifest is reachable from a test machine; the check fails with that reason.
      updater: expect.stringMatching(/^Could not fetch the release manifest: /),
      seen: [{ n: 1 }],
      version: "0.3.8",
      name: "Verdalune Docs",
      granted: true,
      link: null,
    });
    expect((answers.recorded as { notifications: unknown[] }).notifications).toEqual([
      { title: "Published", body: "3 pages" },
    ]);
  });
});

describe("the next run with the same home", () => {
  let app: AppSession;
  beforeAll(async () => {
    app = await startApp({ home });
  });
  afterAll(async () => {
    await app?.close();
  });

  it("starts on the picker and keeps the web view's storage", async () => {
    const d = app.driver;
    expect(await d.executeScript("return window.__bridge.window.label")).toBe("picker");
    await waitFor(() => d.executeScript("return localStorage.getItem('e2e:persisted') === 'yes'"), "the stored key");
    // Two requests of one file give the same bytes.
    const same = await inPage<boolean>(
      d,
      `const src = document.querySelector('script[type=module]').src;
       Promise.all([fetch(src).then((r) => r.text()), fetch(src + '?again').then((r) => r.text())])
         .then(([a, b]) => done(a.length > 0 && a === b));`,
    );
    expect(same).toBe(true);
  });
});

describe("a run on a desktop that prefers dark colours", () => {
  let app: AppSession;
  beforeAll(async () => {
    app = await startApp({ env: { GTK_THEME: "Adwaita:dark" } });
  });
  afterAll(async () => {
    await app?.close();
  });

  it("follows the system unless a light or dark mode is stored", async () => {
    const d = app.driver;
    const cases: Array<[string | null, boolean]> = [
      [null, true],
      ["system", true],
      ["light", false],
      ["sepia", true], // not a mode: the system decides
      ["dark", true],
    ];
    for (const [stored, dark] of cases) {
      await d.executeScript(
        "arguments[0] === null ? localStorage.removeItem('docs-app:theme') : localStorage.setItem('docs-app:theme', arguments[0]);",
        stored,
      );
      await d.navigate().refresh();
      const root = await d.executeScript<boolean>("return document.documentElement.classList.contains('dark');");
      expect([stored, root]).toEqual([stored, dark]);
    }
  });
});
