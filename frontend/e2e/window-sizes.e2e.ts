// A project window at 800 × 600 and at 1,280 × 900, in both themes: what the page gets (the
// text column's width, measured from the layout), that nothing overlaps (the panels, the header's
// parts, the rich editor's format bar, the text's end and a toast), that a folded panel opens
// over the page, and that the keyboard stays inside a dialog while the page behind is inert.
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Key } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, screenshot, startApp, waitFor } from "./harness";
import { switchToProjectWindow } from "./projectWindow";
import { git, makeGitProject, writePage } from "./workspace-fixtures";

interface Box {
  left: number;
  right: number;
  top: number;
  bottom: number;
  width: number;
}

let work: string;
let root: string;
let app: AppSession;

const LONG_PAGE = [
  "---",
  "title: Handbook",
  "---",
  "",
  "# Handbook",
  "",
  ...Array.from({ length: 12 }, (_, i) => [
    `## Section ${i + 1}`,
    "",
    "The documentation lives beside the code it describes, so a change to one is reviewed with the other. ".repeat(3),
    "",
  ]).flat(),
  "```sh",
  "verdalune-docs --automation /home/someone/projects/a-rather-long-folder-name/with/more/parts/inside/it",
  "```",
  "",
  "The last line of the page.",
  "",
].join("\n");

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-sizes-")));
  root = makeGitProject(work, "handbook");
  writePage(root, "index.md", LONG_PAGE);
  git(root, "commit", "-q", "-am", "A long page");
  app = await startApp({ args: [root] });
  await switchToProjectWindow(app, 7);
  await waitFor(() => app.driver.executeScript<boolean>("return !!document.querySelector('article h2')"), "the page to show");
});

afterAll(async () => {
  await app?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

async function store<T>(body: string, ...args: unknown[]): Promise<T> {
  return inPageAsync<T>(app.driver, `const store = window.__workspaceStore; ${body}`, ...args);
}

/** Edit mode on or off, through the toggle the header and the keys use. */
async function editMode(on: boolean): Promise<void> {
  await store("if (store.getSnapshot().editMode !== arguments[0]) store.toggleEdit();", on);
}

async function frames(): Promise<void> {
  await app.driver.executeAsyncScript("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(done));");
}

async function resize(width: number, height: number): Promise<void> {
  await app.driver.manage().window().setRect({ width, height });
  await waitFor(
    () => app.driver.executeScript<boolean>("return Math.abs(window.innerWidth - arguments[0]) <= 2", width),
    `the window to be ${width} wide`,
  );
  // The panels' width changes are animated: measure what they settle on.
  let last = "";
  await waitFor(async () => {
    await new Promise((resolve) => setTimeout(resolve, 150));
    const now = await app.driver.executeScript<string>(
      "return ['sidebar', 'right-panel', 'page-column'].map((id) => document.querySelector('[data-testid=' + id + ']').getBoundingClientRect().width).join()",
    );
    const settled = now === last;
    last = now;
    return settled;
  }, "the panels to settle");
  await frames();
}

/** The boxes of the parts of the window, from the layout. */
async function layout(): Promise<Record<string, Box | null> & { textWidth: number; windowWidth: number }> {
  return app.driver.executeScript(`
    const box = (el) => {
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return r.width === 0 ? null : { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width };
    };
    const text = document.querySelector("main article, main .ProseMirror");
    const style = text ? getComputedStyle(text) : null;
    const textWidth = text ? text.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) : 0;
    const header = document.querySelector("header.grid");
    return {
      windowWidth: window.innerWidth,
      textWidth,
      page: box(document.querySelector("[data-testid=page-column]")),
      sidebar: box(document.querySelector("[data-testid=sidebar]")),
      right: box(document.querySelector("[data-testid=right-panel]")),
      headerLeft: box(header && header.children[0]),
      headerName: box(header && header.children[1]),
      headerRight: box(header && header.children[2]),
      toolbar: box(document.querySelector("[role=toolbar][aria-label=Formatting]")),
      toast: box(document.querySelector("[role=status][aria-live=polite]")),
    };`);
}

const overlaps = (a: Box | null, b: Box | null) =>
  a !== null && b !== null && a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;

async function setTheme(theme: "light" | "dark"): Promise<void> {
  await waitFor(async () => {
    const now = await app.driver.executeScript<string>("return document.documentElement.classList.contains('dark') ? 'dark' : 'light'");
    const mode = await app.driver.executeScript<string>("return localStorage.getItem('docs-app:theme') || 'system'");
    if (now === theme && mode === theme) return true;
    await app.driver.executeScript("document.querySelector('button[aria-label^=\"Theme:\"]').click()");
    return false;
  }, `the ${theme} theme`);
  await frames();
}

describe.each([
  // window, the least the text column gets, which panels are beside the page
  [800, 600, 440, { sidebar: "docked", right: "hidden" }],
  [1280, 900, 640, { sidebar: "docked", right: "docked" }],
] as const)("a window of %i × %i", (width, height, leastText, placements) => {
  it("gives the page its room, with nothing overlapping, in both themes", async () => {
    await editMode(false);
    await store("store.closeOverlays();");
    await resize(width, height);
    const shown = await app.driver.executeScript<Record<string, string>>(
      "return { sidebar: document.querySelector('[data-testid=sidebar]').dataset.placement, right: document.querySelector('[data-testid=right-panel]').dataset.placement }",
    );
    expect(shown).toEqual(placements);
    const l = await layout();
    expect(l.page!.width).toBeGreaterThanOrEqual(480);
    expect(l.textWidth).toBeGreaterThanOrEqual(leastText);
    expect(overlaps(l.sidebar, l.page)).toBe(false);
    expect(overlaps(l.page, l.right)).toBe(false);
    expect(overlaps(l.headerLeft, l.headerName) || overlaps(l.headerName, l.headerRight)).toBe(false);
    // Code keeps its words: the long line scrolls inside its block (the block or its code element)
    // instead of breaking.
    const code = await app.driver.executeScript<{ scrolls: boolean; lines: number }>(`
      const pre = document.querySelector('main pre');
      const scrolls = [pre, pre.querySelector('code')].some((el) => el && el.scrollWidth > el.clientWidth && getComputedStyle(el).overflowX === 'auto');
      const lineHeight = parseFloat(getComputedStyle(pre).lineHeight);
      const code = pre.querySelector('code') || pre;
      const padding = parseFloat(getComputedStyle(code).paddingTop) + parseFloat(getComputedStyle(code).paddingBottom);
      return { scrolls, lines: Math.round((code.clientHeight - padding) / lineHeight) };`);
    expect(code).toEqual({ scrolls: true, lines: 1 });
    for (const theme of ["light", "dark"] as const) {
      await setTheme(theme);
      await screenshot(app.driver, `window-${width}x${height}-reading-${theme}`);
    }
  });

  it("keeps the rich editor's format bar on the page's column, clear of the text's end and of the toasts", async () => {
    await store("store.setFlavour('rich');");
    await editMode(true);
    await waitFor(() => app.driver.executeScript<boolean>("return !!document.querySelector('[role=toolbar][aria-label=Formatting]')"), "the rich editor");
    await frames();
    await app.driver.executeScript("const m = document.querySelector('[data-testid=page-column]'); m.scrollTop = m.scrollHeight;");
    await store("store.showToast('Saved index.md', 'success');");
    await waitFor(() => app.driver.executeScript<boolean>("const t = document.querySelector('[role=status][aria-live=polite]'); return !!t && getComputedStyle(t).opacity === '1';"), "the toast");
    await frames();
    const l = await layout();
    expect(l.toolbar).not.toBeNull();
    expect(l.toolbar!.left).toBeGreaterThanOrEqual(l.page!.left);
    expect(l.toolbar!.right).toBeLessThanOrEqual(l.page!.right);
    expect(l.toolbar!.bottom).toBeLessThanOrEqual(l.page!.bottom);
    expect(overlaps(l.toolbar, l.toast)).toBe(false);
    const lastLine = await app.driver.executeScript<Box>(
      "const p = Array.from(document.querySelectorAll('.ProseMirror p')).pop(); const r = p.getBoundingClientRect(); return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width };",
    );
    expect(lastLine.bottom).toBeLessThanOrEqual(l.toolbar!.top);
    // The editor's code blocks keep their lines too.
    const editorCode = await app.driver.executeScript<string>(
      "const pre = document.querySelector('.ProseMirror pre'); return [pre.scrollWidth > pre.clientWidth, getComputedStyle(pre).whiteSpace].join(' ');",
    );
    expect(editorCode).toBe("true pre");
    expect(l.textWidth).toBeGreaterThanOrEqual(leastText);
    for (const theme of ["light", "dark"] as const) {
      await setTheme(theme);
      await screenshot(app.driver, `window-${width}x${height}-rich-${theme}`);
    }
    await editMode(false);
    await app.driver.executeScript('document.querySelectorAll(\'[role=status] button[aria-label="Dismiss"]\').forEach((b) => b.click());');
    await waitFor(async () => (await app.driver.executeScript<number>("return document.querySelectorAll('[role=status][aria-live=polite]').length")) === 0, "the toast to go");
  });
});

describe("a narrow window", () => {
  it("opens the folded right panel over the page with its toggle, and keeps the stored choice", async () => {
    await editMode(false);
    await store("store.closeOverlays();");
    await resize(800, 600);
    const before = await app.driver.executeScript<string | null>("return localStorage.getItem('docs-app:toc-collapsed')");
    const pageBefore = (await layout()).page!;
    await app.driver.executeScript("document.querySelector('button[aria-label=\"Toggle right panel\"]').click()");
    await waitFor(
      () => app.driver.executeScript<boolean>("return document.querySelector('[data-testid=right-panel]').dataset.placement === 'over'"),
      "the panel over the page",
    );
    await frames();
    const l = await layout();
    // Over the page, not beside it: the page keeps its width.
    expect(l.page!.width).toBe(pageBefore.width);
    expect(l.right!.right).toBeLessThanOrEqual(l.windowWidth + 0.5);
    expect(await app.driver.executeScript("return localStorage.getItem('docs-app:toc-collapsed')")).toBe(before);
    await setTheme("light");
    await screenshot(app.driver, "window-800x600-panel-over-page");
    // A press on the page puts it away again.
    await app.driver.executeScript("document.querySelector('[data-testid=page-column]').dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))");
    await waitFor(
      () => app.driver.executeScript<boolean>("return document.querySelector('[data-testid=right-panel]').dataset.placement === 'hidden'"),
      "the panel put away",
    );
  });
});

describe("the sketch rail", () => {
  it("fits its panel, header and tabs included", async () => {
    writePage(root, "05-sketch.md", "---\ntitle: Sketch\n---\n\n# Sketch\n\n```fendra\nelement box#a 40 40 120 60 \"A\"\n```\n");
    await resize(1280, 900);
    await waitFor(() => store<boolean>("return store.getSnapshot().docs.some((d) => d.rel_path === '05-sketch.md')"), "the new page in the tree");
    await store("store.select('05-sketch.md'); store.setFlavour('rich');");
    await editMode(true);
    const start = await waitFor(() => app.driver.findElement({ css: "main .fendra-block button[title='Edit visually']" }), "the sketch block");
    await app.driver.executeScript("arguments[0].click()", start);
    const edit = await waitFor(() => app.driver.findElement({ css: "main fendra-edit" }), "the sketch's editor");
    await app.driver.executeScript("arguments[0].dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, composed: true }))", edit);
    await waitFor(() => app.driver.executeScript<boolean>("return !!document.querySelector('[data-testid=right-panel] [role=tablist][aria-label=\"Sketch panels\"]')"), "the rail");
    await new Promise((resolve) => setTimeout(resolve, 500));
    await frames();
    const past = await app.driver.executeScript<string[]>(`
      const panel = document.querySelector('[data-testid=right-panel]');
      const edge = panel.getBoundingClientRect().right;
      const all = [];
      const walk = (root) => root.querySelectorAll('*').forEach((el) => { all.push(el); if (el.shadowRoot) walk(el.shadowRoot); });
      walk(panel);
      return all.filter((el) => { const r = el.getBoundingClientRect(); return r.width > 0 && r.right > edge + 0.5; })
        .map((el) => el.tagName + '.' + (el.className && el.className.baseVal === undefined ? el.className : '') + ' ' + Math.round(el.getBoundingClientRect().right) + '>' + Math.round(edge));`);
    await screenshot(app.driver, "sketch-rail");
    expect(past).toEqual([]);
    await editMode(false);
  });
});

describe("a dialog", () => {
  it("keeps Tab and Shift+Tab inside itself while the page behind is inert", async () => {
    await resize(1280, 900);
    await app.driver.executeScript("document.querySelector('button[aria-label=\"New top-level page\"]').click()");
    await waitFor(() => app.driver.executeScript<boolean>("return !!document.querySelector('dialog[open] input')"), "the new-page dialog");
    await app.driver.findElement({ css: "dialog[open] input" }).sendKeys("Release notes");
    const insideAfterEachKey: boolean[] = [];
    const seen = new Set<string>();
    for (const keys of [...Array(7).fill(Key.TAB), ...Array(7).fill(Key.chord(Key.SHIFT, Key.TAB))]) {
      await app.driver.actions().sendKeys(keys).perform();
      const where = await app.driver.executeScript<{ inside: boolean; name: string }>(
        "const a = document.activeElement; return { inside: !!a.closest('dialog[open]'), name: a.getAttribute('aria-label') || a.textContent || a.tagName };",
      );
      insideAfterEachKey.push(where.inside);
      seen.add(where.name);
    }
    expect(insideAfterEachKey.every(Boolean)).toBe(true);
    // It went round: the field, Close, Cancel and Create were all reached.
    expect([...seen].sort()).toEqual(["Cancel", "Close", "Create", "INPUT"].sort());
    // The page behind takes neither the focus nor a click.
    const behind = await app.driver.executeScript<{ focused: boolean; hit: boolean }>(`
      const row = document.querySelector('[data-doc-row] button');
      row.focus();
      const r = row.getBoundingClientRect();
      const hit = document.elementFromPoint(r.left + 4, r.top + 4);
      return { focused: document.activeElement === row, hit: row.contains(hit) };`);
    expect(behind).toEqual({ focused: false, hit: false });
    await screenshot(app.driver, "dialog-new-page");
    await app.driver.actions().sendKeys(Key.ESCAPE).perform();
    await waitFor(() => app.driver.executeScript<boolean>("return !document.querySelector('dialog')"), "the dialog to close on Escape");
  });
});
