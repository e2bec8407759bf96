// The reading view on the real program: rendered pages, links, pictures, diagrams loaded on
// demand, the diagram frame, full screen, the pager, and pages whose content tries to run script.
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { createServer, type Server } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { WebDriver } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPage, inPageAsync, screenshot, startApp, waitFor } from "./harness";
import { makePng } from "./png";
import { diagramsPage, FIXED_MERMAID, makeReadingProject } from "./reading-fixtures";

interface Recorded {
  opened: string[];
  revealed: string[];
  bridge_calls: { window: string; kind: string; name: string }[];
}

let app: AppSession;
let work: string;
let root: string;
let server: Server;
let remoteHits = 0;
let label = "";

async function recorded(): Promise<Recorded> {
  return inPage(app.driver, "window.__bridgeAutomation.recorded().then(done, (e) => done({ error: String(e) }));");
}

const js = <T>(script: string, ...args: unknown[]) => app.driver.executeScript<T>(script, ...args);
const pageTitle = () => js<string | null>("const h = document.querySelector('.doc-viewer h1'); return h ? h.textContent : null;");

async function showPage(title: string) {
  await waitFor(async () => (await pageTitle()) === title, `the page "${title}"`);
  await waitFor(() => js<boolean>("return document.querySelector('.prose-doc[data-render-state=done]') !== null"), `the body of "${title}"`);
}

/** Clicks the pager's "Next" button until the page with `title` shows. */
async function pageTo(title: string) {
  for (let i = 0; i < 6 && (await pageTitle()) !== title; i++) {
    const before = await pageTitle();
    await js("document.querySelector('nav[aria-label=\"Doc navigation\"] button:last-of-type').click();");
    await waitFor(async () => (await pageTitle()) !== before, "the next page");
  }
  await showPage(title);
}

async function clickLink(text: string) {
  const link = await app.driver.findElement({ xpath: `//div[contains(@class,'prose-doc')]//a[normalize-space()='${text}']` });
  // A slice far off screen is not laid out (content-visibility): brought into view, it is drawn
  // in the next frames, and only then can the driver click into it.
  await app.driver.executeAsyncScript(
    "const done = arguments[arguments.length - 1]; arguments[0].scrollIntoView({ block: 'center' }); requestAnimationFrame(() => requestAnimationFrame(() => done()));",
    link,
  );
  await link.click();
}

/** Reloads the window with a theme stored and waits for the new page to show the handbook. */
async function reloadWithTheme(theme: "light" | "dark") {
  await js("window.__beforeReload = true; localStorage.setItem('docs-app:theme', arguments[0]); location.reload();", theme);
  await waitFor(() => js<boolean>("return window.__beforeReload === undefined"), "the reloaded page");
  await showPage("Team handbook");
}

/** Waits until the banner's picture is decoded and two frames have been drawn since. */
async function bannerDrawn() {
  await inPageAsync(
    app.driver,
    `const b = document.querySelector('[data-testid=doc-banner]');
     const img = new Image();
     img.src = /^url\\("(.*)"\\)$/.exec(b.style.backgroundImage)[1];
     await img.decode();
     await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));`,
  );
}

async function imageLoaded(selector: string): Promise<boolean> {
  return js<boolean>(
    "const img = document.querySelector(arguments[0]); return !!img && img.complete && img.naturalWidth > 0;",
    selector,
  );
}

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-reading-")));
  const remotePng = makePng(120, 60, (x, y) => [20, 120 + (x % 60), 200 - (y % 60)]);
  server = createServer((request, response) => {
    if (request.url === "/remote.png") {
      remoteHits++;
      response.writeHead(200, { "Content-Type": "image/png" });
      response.end(remotePng);
    } else {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const address = server.address();
  const port = typeof address === "object" && address ? address.port : 0;
  root = makeReadingProject(work, `http://127.0.0.1:${port}/remote.png`);
  app = await startApp({ args: [root] });
  label = await waitFor(async () => {
    for (const handle of await app.driver.getAllWindowHandles()) {
      await app.driver.switchTo().window(handle);
      const found = await js<string | null>("return window.__bridge ? window.__bridge.window.label : null;");
      if (found?.startsWith("project-")) return found;
    }
    return null;
  }, "the project window");
  await showPage("Team handbook");
});

afterAll(async () => {
  await app?.close();
  server?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

describe("a rich page", () => {
  it("renders GitHub-flavoured Markdown with highlighted code", async () => {
    await waitFor(() => js<boolean>("return document.querySelector('.doc-viewer header svg') !== null"), "the page icon");
    // Code is highlighted as it comes near the viewport; a page this short is rendered in the page.
    await waitFor(() => js<boolean>("return document.querySelector('.prose-doc pre code.hljs .hljs-keyword') !== null"), "the highlighted code");
    expect(await js<string>("return document.querySelector('.prose-doc').dataset.renderer")).toBe("page");
    const shown = await js<Record<string, unknown>>(`
      const body = document.querySelector('.prose-doc');
      return {
        cell: body.querySelector('table td') && body.querySelector('table td').textContent,
        struck: body.querySelector('del') && body.querySelector('del').textContent,
        tasks: Array.from(body.querySelectorAll('input[type=checkbox]')).map((c) => c.checked),
        autolink: body.querySelector('a[href="http://www.example.com"]') !== null,
        keyword: body.querySelector('pre code.hljs.language-ts .hljs-keyword') && body.querySelector('pre code .hljs-keyword').textContent,
        headingIds: Array.from(body.querySelectorAll('h2')).map((h) => h.id),
        icon: document.querySelector('.doc-viewer header svg') !== null,
      };`);
    expect(shown).toEqual({
      cell: "Docs",
      struck: "draft",
      tasks: [true, false],
      autolink: true,
      keyword: "export",
      headingIds: ["tables-and-tasks", "code", "pictures"],
      icon: true,
    });
  });

  it("shows the banner and a picture from _assets, and a remote picture over http", async () => {
    const banner = await js<{ image: string; position: string }>(`
      const b = document.querySelector('[data-testid=doc-banner]');
      return { image: b.style.backgroundImage, position: b.style.backgroundPosition };`);
    expect(banner.position).toBe("50% 30%");
    const bannerUrl = /^url\("(.*)"\)$/.exec(banner.image)?.[1] ?? "";
    expect(bannerUrl).toMatch(/^asset:\/\/localhost\/.*_assets%2Fbanner\.png$/);
    const loads = await inPage<boolean>(
      app.driver,
      "const img = new Image(); img.onload = () => done(img.naturalWidth === 960); img.onerror = () => done(false); img.src = arguments[0];",
      bannerUrl,
    );
    expect(loads).toBe(true);
    await waitFor(() => imageLoaded(".prose-doc img[alt='a local picture']"), "the local picture to load");
    await waitFor(() => imageLoaded(".prose-doc img[alt='a remote picture']"), "the remote picture to load");
    expect(remoteHits).toBeGreaterThan(0);
  });

  it("looks right in light and dark", async () => {
    await js("document.querySelector('.doc-viewer').scrollIntoView();");
    await bannerDrawn();
    await screenshot(app.driver, "reading-view-light");
    await reloadWithTheme("dark");
    await waitFor(() => imageLoaded(".prose-doc img[alt='a local picture']"), "the pictures to load again");
    await bannerDrawn();
    expect(await js<boolean>("return document.documentElement.classList.contains('dark')")).toBe(true);
    await screenshot(app.driver, "reading-view-dark");
    await reloadWithTheme("light");
  });

  it("hands a web link to the opener and leaves the window as it was", async () => {
    const url = await app.driver.getCurrentUrl();
    await clickLink("web guide");
    await waitFor(async () => (await recorded()).opened.includes("https://example.org/handbook"), "the opener to get the link");
    expect(await app.driver.getCurrentUrl()).toBe(url);
    expect(await pageTitle()).toBe("Team handbook");
  });

  it("opens a file of the tree with its application and reveals a script instead of running it", async () => {
    const docs = join(root, ".project/docs");
    await clickLink("manual");
    await waitFor(
      async () => (await recorded()).opened.some((u) => u.startsWith("file://") && u.endsWith("/_assets/manual.pdf")),
      "the manual to be opened",
    );
    await clickLink("release script");
    await waitFor(async () => (await recorded()).revealed.includes(join(docs, "_assets/release.sh")), "the script to be revealed");
    expect((await recorded()).opened.some((u) => u.endsWith("release.sh"))).toBe(false);
  });

  it("follows an in-tree link to another page and scrolls to the heading of its fragment", async () => {
    await clickLink("install steps");
    await showPage("Setup");
    await waitFor(
      () =>
        js<boolean>(`
          const h = document.getElementById('install-steps');
          if (!h) return false;
          const top = h.getBoundingClientRect().top;
          return top >= -2 && top < 120;`),
      "the heading to reach the top of the view",
    );
  });
});

describe("the pager", () => {
  it("pages through the list and leaves out a missing side", async () => {
    await showPage("Setup");
    const labels = () =>
      js<string[]>("return Array.from(document.querySelectorAll('nav[aria-label=\"Doc navigation\"] button')).map((b) => b.textContent);");
    expect(await labels()).toEqual(["PreviousTeam handbook", "NextDiagrams"]);
    await js("document.querySelector('nav[aria-label=\"Doc navigation\"] button').click();");
    await showPage("Team handbook");
    expect(await labels()).toEqual(["NextSetup"]);
  });
});

describe("diagrams", () => {
  it("loads the diagram modules only for a page that has diagrams, from the app's own files", async () => {
    // The on-demand imports announce the files they load as preload links of the page's head.
    const loadedModules = () =>
      js<string[]>(`return Array.from(document.head.querySelectorAll('link')).map((l) => l.href)
        .filter((n) => /mermaid|NavigatedViewer|bpmn-js|diagram-js/.test(n));`);
    expect(await loadedModules()).toEqual([]);
    await pageTo("Diagrams");
    await waitFor(() => js<boolean>("return document.querySelector('[data-testid=mermaid-diagram] .diagram-svg > svg') !== null"), "the mermaid diagram");
    await waitFor(() => js<boolean>("return document.querySelector('[data-testid=bpmn-diagram][data-ready=true] .djs-container svg') !== null"), "the BPMN diagram");
    const modules = await loadedModules();
    expect(modules.some((n) => /^verdalune-app:\/\/localhost\/assets\/mermaid\.core-.*\.js$/.test(n))).toBe(true);
    expect(modules.some((n) => /^verdalune-app:\/\/localhost\/assets\/bpmn-js-.*\.css$/.test(n))).toBe(true);
    expect(await js<boolean>("return document.querySelector('[data-testid=bpmn-diagram] .djs-container').textContent.includes('Review')")).toBe(true);
    await js("document.querySelector('[data-testid=bpmn-diagram]').scrollIntoView({ block: 'center' });");
    await screenshot(app.driver, "reading-view-diagrams");
  });

  it("shows a broken mermaid block's error and draws it once the block is fixed", async () => {
    const errorText = () => js<string | null>("const a = document.querySelector('[role=alert]'); return a ? a.textContent : null;");
    await waitFor(async () => (await errorText())?.startsWith("Failed to render mermaid diagram: "), "the error box");
    expect(await errorText()).toContain("]]]");
    writeFileSync(join(root, ".project/docs/02-diagrams.md"), diagramsPage(FIXED_MERMAID));
    await waitFor(
      () => js<number>("return document.querySelectorAll('[data-testid=mermaid-diagram] .diagram-svg > svg').length").then((n) => n === 2),
      "the fixed diagram",
    );
    expect(await errorText()).toBeNull();
  });

  it("zooms a diagram frame between 0.2 and 8 and resets it", async () => {
    const frame = "[data-testid=mermaid-diagram] [data-testid=diagram-frame]";
    const scale = () => js<number>(`return Number(document.querySelector(arguments[0]).dataset.scale);`, frame);
    const press = async (name: string, times: number) => {
      const button = await app.driver.findElement({ css: `${frame} button[aria-label="${name}"]` });
      for (let i = 0; i < times; i++) await button.click();
    };
    await press("Zoom in", 14);
    expect(await scale()).toBe(8);
    await press("Zoom out", 25);
    expect(await scale()).toBeCloseTo(0.2, 5);
    await press("Reset", 1);
    expect(await scale()).toBe(1);

    const zoom = () => js<number>("return Number(document.querySelector('[data-testid=bpmn-diagram]').dataset.zoom);");
    const bpmnButton = (name: string) => app.driver.findElement({ css: `[data-testid=bpmn-diagram] button[aria-label="${name}"]` });
    for (let i = 0; i < 12; i++) await (await bpmnButton("Zoom in")).click();
    expect(await zoom()).toBeCloseTo(4, 5);
    for (let i = 0; i < 20; i++) await (await bpmnButton("Zoom out")).click();
    expect(await zoom()).toBeCloseTo(0.2, 5);
  });

  it("shows a diagram over the whole window and closes it with Escape", async () => {
    await (await app.driver.findElement({ css: "[data-testid=mermaid-diagram] button[aria-label=Fullscreen]" })).click();
    await waitFor(() => js<boolean>("return document.querySelector('[data-testid=fullscreen-overlay] .diagram-svg > svg') !== null"), "the overlay");
    const covers = await js<boolean>(`
      const r = document.querySelector('[data-testid=fullscreen-overlay]').getBoundingClientRect();
      return r.left === 0 && r.top === 0 && r.width === window.innerWidth && r.height === window.innerHeight
        && document.body.style.overflow === 'hidden';`);
    expect(covers).toBe(true);
    await screenshot(app.driver, "reading-view-fullscreen");
    await app.driver.actions().sendKeys("\uE00C").perform();
    await waitFor(() => js<boolean>("return document.querySelector('[data-testid=fullscreen-overlay]') === null"), "the overlay to close");
    expect(await js<string>("return document.body.style.overflow")).toBe("");
  });
});

describe("a page of hostile content", () => {
  async function callsOfThisWindow(): Promise<string[]> {
    return (await recorded()).bridge_calls.filter((c) => c.window === label).map((c) => `${c.kind}:${c.name}`);
  }

  it("runs none of it and makes no bridge call", async () => {
    const driver: WebDriver = app.driver;
    const before = (await callsOfThisWindow()).length;
    await pageTo("Hostile");
    await waitFor(
      () => js<boolean>("return document.querySelectorAll('.prose-doc [role=alert], .prose-doc [data-testid=mermaid-diagram]').length > 0"),
      "the mermaid block to settle",
    );
    await waitFor(
      () => js<boolean>("return !!document.querySelector('[data-testid=bpmn-diagram][data-ready=true], .prose-doc [role=alert]')"),
      "the BPMN block to settle",
    );
    await waitFor(() => js<boolean>("const i = document.querySelector(\".prose-doc img[alt='svg with script']\"); return !!i && i.complete;"), "the SVG picture");
    // What showing the page asked for: the workspace's own reading of it, nothing the text asked.
    const whileShowing = (await callsOfThisWindow()).slice(before);
    // The page's own housekeeping (its timed update check) may fall into either window of time.
    const own = /^(invoke:(read_doc|list_docs|git_[a-z_]+)|facility:window\.setTitle|facility:updater\.check)$/;
    expect(whileShowing.filter((c) => !own.test(c))).toEqual([]);

    const settled = (await callsOfThisWindow()).length;
    for (const text of ["js link", "vb link", "data link", "file link"]) await clickLink(text);
    const labels = await driver.findElements({ css: ".prose-doc svg text, .prose-doc svg tspan" });
    for (const element of labels.slice(0, 6)) await driver.actions().move({ origin: element }).perform().catch(() => {});
    // A call the content made would have been posted before this one arrives.
    expect((await callsOfThisWindow()).slice(settled).filter((c) => c !== "facility:updater.check")).toEqual([]);

    expect(await js<unknown>("return window.__pwned === undefined ? null : window.__pwned;")).toBeNull();
    expect(await js<number>("return document.querySelectorAll('.prose-doc script, .prose-doc iframe, .prose-doc foreignObject, .prose-doc [onerror], .prose-doc [onclick]').length")).toBe(0);
    expect(await pageTitle()).toBe("Hostile");
    expect((await recorded()).opened.filter((u) => !/^https:\/\/example\.org|^file:.*manual\.pdf$/.test(u))).toEqual([]);
    await screenshot(driver, "reading-view-hostile");
  });
});

describe("a long page", () => {
  it("is rendered by the worker, every part in order, and highlights the code the reader scrolls to", async () => {
    const parts = Array.from(
      { length: 300 },
      (_, i) => `## Part ${i + 1}\n\n${"Words of a long reference page that goes on. ".repeat(10)}\n\n\`\`\`ts\nconst part${i + 1} = ${i + 1};\n\`\`\`\n`,
    );
    writeFileSync(join(root, ".project/docs/04-long.md"), `# Long page\n\n${parts.join("\n")}`);
    await waitFor(
      () => js<boolean>("return (window.__workspaceStore?.getSnapshot().docs ?? []).some((d) => d.rel_path === '04-long.md');"),
      "the new page in the list",
    );
    await js("window.__workspaceStore.select('04-long.md');");
    await showPage("Long page");
    const shown = await js<{ renderer: string; ids: string[] }>(`
      const body = document.querySelector('.prose-doc');
      return { renderer: body.dataset.renderer, ids: Array.from(body.querySelectorAll('h2')).map((h) => h.id) };`);
    expect(shown.renderer).toBe("worker");
    expect(shown.ids).toEqual(parts.map((_, i) => `part-${i + 1}`));
    await js("document.getElementById('part-300').scrollIntoView({ block: 'start' });");
    await waitFor(
      () => js<boolean>("return !!Array.from(document.querySelectorAll('.prose-doc pre code')).at(-1).querySelector('.hljs-keyword');"),
      "the last part's code highlighted",
    );
  });
});
