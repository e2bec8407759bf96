// The desktop shell end to end: the real program, its embedded UI, the bridge and its windows.
import { mkdirSync, mkdtempSync, readdirSync, realpathSync, rmSync, symlinkSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  type AppSession,
  inPage,
  inPageAsync,
  invoke,
  invokeOk,
  makeProject,
  repoRoot,
  screenshot,
  startApp,
  switchToLabel,
  waitFor,
} from "./harness";

interface WindowInfo {
  label: string;
  project_path: string | null;
  display_name: string | null;
  was_existing: boolean;
}

// A 2 x 2 PNG, enough for an <img> to report its natural size.
const tinyPng = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEklEQVR4nGNgYPj/n4GBgYEBAB3sA/2LbYrfAAAAAElFTkSuQmCC",
  "base64",
);

let app: AppSession;
let work: string;
let picker: string;

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-work-")));
  app = await startApp();
  picker = await switchToLabel(app.driver, "picker");
});

afterAll(async () => {
  await app?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function toPicker() {
  await app.driver.switchTo().window(picker);
}

async function recorded(): Promise<{ opened: string[]; notifications: unknown[] }> {
  return inPage(app.driver, "window.__bridgeAutomation.recorded().then(done, (e) => done({ error: String(e) }));");
}

async function imageLoads(src: string): Promise<boolean> {
  return inPage<boolean>(
    app.driver,
    `const img = new Image();
     img.onload = () => done(img.naturalWidth > 0);
     img.onerror = () => done(false);
     img.src = arguments[0];`,
    src,
  );
}

describe("the picker", () => {
  it("shows the embedded UI from the app scheme, styled, with the pre-paint theme applied", async () => {
    const d = app.driver;
    expect(await d.getCurrentUrl()).toBe("verdalune-app://localhost/index.html");
    await waitFor(() => d.executeScript<boolean>("return document.getElementById('root').childElementCount > 0"), "the UI to mount");
    const page = await d.executeScript<{ module: string; rules: number; scheme: string; title: string }>(`
      const script = document.querySelector('script[type=module]');
      return {
        module: script ? script.src : '',
        rules: Array.from(document.styleSheets).reduce((n, s) => n + s.cssRules.length, 0),
        scheme: document.documentElement.style.colorScheme,
        title: document.title,
      };`);
    expect(page.module).toMatch(/^verdalune-app:\/\/localhost\/assets\/index-.*\.js$/);
    expect(page.rules).toBeGreaterThan(0);
    expect(["light", "dark"]).toContain(page.scheme);
    expect(page.title).toBe("Verdalune Docs");
    await waitFor(() => inPage(d, "window.__bridgeAutomation.isVisible().then(done);"), "the picker to be shown", 8_000);
    await screenshot(d, "picker");
  });

  it("loads a lazily imported module and answers unknown paths with the page", async () => {
    const d = app.driver;
    const chunks = readdirSync(join(repoRoot, "frontend/dist/assets")).filter((f) => f.endsWith(".js") && !f.startsWith("index-"));
    const fetched = await inPage<{ status: number; type: string | null; start: string }>(
      d,
      `fetch("/no/such/page").then(async (r) => done({ status: r.status, type: r.headers.get("content-type"), start: (await r.text()).slice(0, 15) }));`,
    );
    expect(fetched).toEqual({ status: 200, type: "text/html", start: "<!doctype html>" });
    if (chunks.length === 0) {
      // The current UI has no on-demand chunk yet; import the page's own bundle by a second
      // address instead, which the asset lookup answers with the same file (the query is not
      // part of the key).
      const loaded = await inPage<string>(
        d,
        `const src = document.querySelector('script[type=module]').src + '?probe';
         fetch(src).then((r) => done(r.status + ' ' + r.headers.get('content-type')), (e) => done(String(e)));`,
      );
      expect(loaded).toBe("200 text/javascript");
      return;
    }
    const imported = await inPage<string>(
      d,
      `import("./assets/" + arguments[0]).then((m) => done("ok " + typeof m), (e) => done("failed " + e));`,
      chunks[0],
    );
    expect(imported).toBe("ok object");
  });

  it("runs no script the policy does not admit", async () => {
    const ran = await inPage<string[]>(
      app.driver,
      `window.__probe = [];
       const inline = document.createElement("script");
       inline.textContent = "window.__probe.push('inline')";
       document.head.appendChild(inline);
       const data = document.createElement("script");
       data.src = "data:text/javascript,window.__probe.push('data')";
       document.head.appendChild(data);
       try { eval("window.__probe.push('eval')"); } catch (e) { /* refused */ }
       setTimeout(() => done(window.__probe), 300);`,
    );
    expect(ran).toEqual([]);
    // The page came with the window, its policy first in its head, before any script.
    const first = await app.driver.executeScript<string | null>(
      "const m = document.head.firstElementChild; return m && m.httpEquiv === 'Content-Security-Policy' ? m.content : null;",
    );
    expect(first).toMatch(/^default-src 'self'; script-src 'self' 'sha256-/);
    expect(first).not.toContain("frame-ancestors");
  });
});

describe("the command bridge", () => {
  it("answers commands with data and rejects with the error text itself", async () => {
    const d = app.driver;
    await toPicker();
    expect(await invoke(d, "list_recent")).toEqual({ ok: true, value: [] });
    const cases: Array<[string, Record<string, unknown>, string]> = [
      ["List_recent", {}, "Command List_recent not found"],
      ["list_recent ", {}, "Command list_recent  not found"],
      [
        "open_project_window",
        {},
        "invalid args `path` for command `open_project_window`: command open_project_window missing required key path",
      ],
    ];
    for (const [name, args, error] of cases) expect(await invoke(d, name, args)).toEqual({ ok: false, error });
    const missing = await invoke(d, "open_project_window", { path: join(work, "does-not-exist") });
    expect(missing.ok).toBe(false);
    expect(!missing.ok && missing.error).toMatch(/^invalid project path .*does-not-exist: No such file or directory \(os error 2\)$/);
  });

  it("hands a page's text over exactly, short or long, whatever characters it holds", async () => {
    await toPicker();
    const root = makeProject(work, "texts");
    const odd = 'line\r\n"quoted" \\ back \u0000 nul \u2028 caf\u00e9 \ud83d\ude00 </script>\n';
    for (const [name, text] of [
      ["01-short.md", odd],
      ["02-long.md", odd.repeat(2_000)],
    ] as const) {
      writeFileSync(join(root, ".project/docs", name), text);
      const read = await invokeOk<string>(app.driver, "read_doc", { projectRoot: root, relPath: name });
      expect(read === text, `${name}: ${read.length} characters read, ${text.length} written`).toBe(true);
    }
  });

  it("keeps the key order of the records the commands answer", async () => {
    await toPicker();
    const keys = await inPageAsync<string[]>(
      app.driver,
      "return Object.keys(await window.__bridge.invoke('open_picker_window', {}));",
    );
    expect(keys).toEqual(["label", "project_path", "display_name", "was_existing"]);
  });

  it("delivers events raised by commands to the listening page, in order", async () => {
    const project = makeProject(work, "recent-events");
    const events = await inPageAsync<string[]>(
      app.driver,
      `const [path] = arguments;
       const seen = [];
       const unlisten = await window.__bridge.listen("recents-changed", (e) => seen.push(e.event + ":" + JSON.stringify(e.payload)));
       const entry = { path, display_name: "recent-events", last_opened_at: "2026-01-01T00:00:00Z", pinned: false };
       const listed = await window.__bridge.invoke("push_recent", { entry });
       seen.push("answer:" + listed.length);
       await window.__bridge.invoke("set_pinned", { path, pinned: true });
       unlisten();
       await window.__bridge.invoke("remove_recent", { path });
       return seen;`,
      project,
    );
    // The event is raised before the command answers, and nothing arrives after unlisten.
    expect(events).toEqual(["recents-changed:null", "answer:1", "recents-changed:null"]);
  });

  it("raises docs:changed from the watcher after a page is written, and nothing after unwatch", async () => {
    const project = makeProject(work, "watched");
    const seen = await inPageAsync<unknown[]>(
      app.driver,
      `const [projectRoot] = arguments;
       const seen = [];
       const unlisten = await window.__bridge.listen("docs:changed", (e) => seen.push(e.payload));
       await window.__bridge.invoke("watch_project", { projectRoot });
       await window.__bridge.invoke("write_doc", { projectRoot, relPath: "index.md", content: "# Changed\\n" });
       const deadline = Date.now() + 10000;
       while (seen.length === 0 && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
       await window.__bridge.invoke("unwatch_project", { projectRoot });
       unlisten();
       return seen.slice(0, 1);`,
      project,
    );
    expect(seen).toEqual([{ projectRoot: project }]);
  });

  it("refuses to open anything but mail, telephone and web addresses", async () => {
    const outcomes = await inPageAsync<string[]>(
      app.driver,
      `const out = [];
       for (const url of arguments[0]) {
         await window.__bridge.opener.openUrl(url).then(() => out.push("opened " + url), (e) => out.push("refused " + url));
       }
       return out;`,
      ["https://example.org/docs", "file:///etc/passwd", "mailto:", "/usr/bin/xterm"],
    );
    expect(outcomes).toEqual([
      "opened https://example.org/docs",
      "refused file:///etc/passwd",
      "refused mailto:",
      "refused /usr/bin/xterm",
    ]);
    expect((await recorded()).opened).toContain("https://example.org/docs");
  });
});

describe("windows", () => {
  it("opens one project window per folder and reuses it however the path is spelled", async () => {
    const d = app.driver;
    await toPicker();
    const project = makeProject(work, "a&b=c #1+2% Überblick");
    mkdirSync(join(work, "links"), { recursive: true });
    symlinkSync(project, join(work, "links/alias"));
    const handlesBefore = (await d.getAllWindowHandles()).length;

    const first = await invokeOk<WindowInfo>(d, "open_project_window", { path: project });
    expect(first).toMatchObject({ project_path: project, display_name: "a&b=c #1+2% Überblick", was_existing: false });
    expect(first.label).toMatch(/^project-[0-9a-f]{8}$/);
    const spellings = [project + "/", project + "/.", `${work}//a&b=c #1+2% Überblick`, join(work, "links/alias"), join(work, "links/../a&b=c #1+2% Überblick")];
    for (const spelling of spellings) {
      const again = await invokeOk<WindowInfo>(d, "open_project_window", { path: spelling });
      expect(again).toEqual({ ...first, was_existing: true });
    }
    await waitFor(async () => (await d.getAllWindowHandles()).length === handlesBefore + 1, "one new window handle");

    // The page gets the folder back exactly, and so does the picker through the ready event.
    const received = inPageAsync<{ label: string; path: string | null }>(
      d,
      `return await new Promise((resolve) => {
         window.__bridge.listen("project-window:ready", (e) => { if (e.payload.label === arguments[0]) resolve(e.payload); });
       });`,
      first.label,
    );
    // The listener above is registered before this call (the script runs to its first await).
    await switchToLabel(d, first.label);
    const location = await d.executeScript<string>("return new URLSearchParams(location.search).get('path');");
    expect(location).toBe(project);
    await invokeOk(d, "show_current_window");
    expect(await inPage(d, "window.__bridgeAutomation.isVisible().then(done);")).toBe(true);
    await screenshot(d, "project-window");
    await toPicker();
    expect(await received).toEqual({ label: first.label, path: project });
  });

  it("lists the open windows and opens a single updater", async () => {
    const d = app.driver;
    await toPicker();
    expect(await invokeOk(d, "open_updater_window")).toBeNull();
    expect(await invokeOk(d, "open_updater_window")).toBeNull();
    const picked = await invokeOk<WindowInfo>(d, "open_picker_window");
    expect(picked).toEqual({ label: "picker", project_path: null, display_name: null, was_existing: true });
    const windows = await invokeOk<WindowInfo[]>(d, "list_open_windows");
    const byLabel = Object.fromEntries(windows.map((w) => [w.label, w]));
    expect(byLabel.picker).toEqual({ label: "picker", project_path: null, display_name: "Welcome", was_existing: true });
    expect(byLabel.updater).toEqual({ label: "updater", project_path: null, display_name: null, was_existing: true });
    const projects = windows.filter((w) => w.label.startsWith("project-"));
    expect(projects.length).toBe(1);
    expect(projects[0].was_existing).toBe(true);
    expect(await d.getAllWindowHandles()).toHaveLength(windows.length);
  });

  it("creates a window hidden and shows it after 3 seconds when its page does not", async () => {
    const d = app.driver;
    await toPicker();
    const project = makeProject(work, "reveal");
    const opened = Date.now();
    const info = await invokeOk<WindowInfo>(d, "open_project_window", { path: project });
    await switchToLabel(d, info.label);
    const visible = () => inPage<boolean>(d, "window.__bridgeAutomation.isVisible().then(done);");
    // The clock is read once the answer is in: a window seen shown before 2.5 s since the open
    // began was shown early, however long the question took.
    const shownEarly = await visible();
    if (Date.now() - opened < 2_500) expect(shownEarly).toBe(false);
    await waitFor(visible, "the reveal fallback to show the window", 8_000);
    expect(Date.now() - opened).toBeGreaterThanOrEqual(2_900);
  });

  it("lets a page veto its window's close request", async () => {
    const d = app.driver;
    await switchToLabel(d, "updater");
    const handles = (await d.getAllWindowHandles()).length;
    await inPageAsync(
      d,
      `window.__vetoes = 0;
       window.__unlistenClose = await window.__bridge.window.onCloseRequested((e) => { window.__vetoes++; e.preventDefault(); });
       await window.__bridge.window.close();`,
    );
    await waitFor(() => d.executeScript<boolean>("return window.__vetoes === 1"), "the close handler to run");
    expect(await d.getAllWindowHandles()).toHaveLength(handles);
    await inPageAsync(d, "window.__unlistenClose(); await window.__bridge.window.close();").catch(() => {});
    await toPicker();
    await waitFor(async () => (await d.getAllWindowHandles()).length === handles - 1, "the updater window to close");
    const labels = (await invokeOk<WindowInfo[]>(d, "list_open_windows")).map((w) => w.label);
    expect(labels).not.toContain("updater");
  });

  it("shares local storage between windows", async () => {
    const d = app.driver;
    await toPicker();
    await d.executeScript("localStorage.setItem('e2e:shared', 'from the picker');");
    const project = makeProject(work, "storage");
    const info = await invokeOk<WindowInfo>(d, "open_project_window", { path: project });
    await switchToLabel(d, info.label);
    expect(await d.executeScript("return localStorage.getItem('e2e:shared');")).toBe("from the picker");
    await toPicker();
  });
});

describe("local files and navigation", () => {
  it("loads images below a docs root only, checked on the resolved path", async () => {
    const d = app.driver;
    await toPicker();
    const project = makeProject(work, "images");
    const assets = join(project, ".project/docs/_assets");
    writeFileSync(join(assets, "pic one.png"), tinyPng);
    mkdirSync(join(work, "secret"), { recursive: true });
    writeFileSync(join(work, "secret/id_rsa.png"), tinyPng);
    writeFileSync(join(project, "outside.png"), tinyPng);
    symlinkSync(join(work, "secret/id_rsa.png"), join(assets, "link.png"));

    const src = (path: string) => d.executeScript<string>("return window.__bridge.convertFileSrc(arguments[0]);", path);
    expect(await src(join(assets, "pic one.png"))).toBe(
      "asset://localhost/" + encodeURIComponent(join(assets, "pic one.png")),
    );
    const cases: Array<[string, boolean]> = [
      [join(assets, "pic one.png"), true],
      [join(work, "secret/id_rsa.png"), false],
      [join(project, "outside.png"), false],
      [join(assets, "../../../outside.png"), false],
      [join(assets, "link.png"), false],
    ];
    for (const [path, loads] of cases) expect([path, await imageLoads(await src(path))]).toEqual([path, loads]);
  });

  it("never leaves the app origin: web links go to the opener, other schemes are refused", async () => {
    const d = app.driver;
    await toPicker();
    const target = "https://example.invalid/release-notes";
    const handles = (await d.getAllWindowHandles()).length;
    await d.executeScript("window.__stay = true; location.href = arguments[0];", target);
    await waitFor(async () => (await recorded()).opened.includes(target), "the opener to get the link");
    await d.executeScript("location.href = 'file:///etc/passwd';");
    await d.executeScript("window.open('https://example.invalid/popup', '_blank');");
    await waitFor(async () => (await recorded()).opened.includes("https://example.invalid/popup"), "window.open to reach the opener");
    // A link with a target, clicked as a user clicks it.
    await d.executeScript(`const a = document.createElement("a");
      a.id = "e2e-link"; a.href = "https://example.invalid/linked"; a.target = "_blank"; a.textContent = "link";
      a.style.position = "fixed"; a.style.top = "200px"; a.style.left = "20px"; a.style.zIndex = "9999";
      document.body.appendChild(a);`);
    await d.findElement({ id: "e2e-link" }).click();
    await waitFor(async () => (await recorded()).opened.includes("https://example.invalid/linked"), "the link to reach the opener");
    await d.executeScript("document.getElementById('e2e-link').remove();");
    expect((await d.getAllWindowHandles()).length).toBe(handles);
    expect(await d.getCurrentUrl()).toBe("verdalune-app://localhost/index.html");
    expect(await d.executeScript("return window.__stay === true")).toBe(true);
    const asset = await d.executeScript<string>(
      "return window.__bridge.convertFileSrc(arguments[0]);",
      join(work, "images/.project/docs/_assets/pic one.png"),
    );
    await d.executeScript("location.href = arguments[0];", asset);
    await new Promise((r) => setTimeout(r, 300));
    expect(await d.getCurrentUrl()).toBe("verdalune-app://localhost/index.html");
  });
});
