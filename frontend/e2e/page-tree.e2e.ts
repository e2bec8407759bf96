// The page tree with the real mouse and keyboard: drags through the X server (the web view's
// drag and drop answers only to the pointer of the display, not to WebDriver's), the drop
// landing where the line showed, with the files renamed on disk; a drag released over nothing
// and one refused; the tree's keys, Delete and the row menu; where each dialog puts the focus when
// it opens; Ctrl+K in the rich text and in a sketch; tooltips that go with their element.
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Button, Key, Origin } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, screenshot, showTheme, startApp, waitFor } from "./harness";
import { switchToProjectWindow } from "./projectWindow";
import { makeGitProject, pagesOnDisk, writePage } from "./workspace-fixtures";

let work: string;
let docs: string;
let app: AppSession;

const SKETCH_PAGE = '# Sketch\n\nWords before.\n\n```fendra\nelement box#a 40 40 120 60 "A"\n```\n';

beforeAll(async () => {
  work = realpathSync(mkdtempSync(join(tmpdir(), "vd-e2e-tree-")));
  const root = makeGitProject(work, "handbook");
  writePage(root, "05-sketch.md", SKETCH_PAGE);
  docs = join(root, ".project/docs");
  app = await startApp({ args: [root] });
  await switchToProjectWindow(app, 8);
  // The sidebar opens out at start: the rows take the pointer once they are where they are drawn.
  await waitFor(
    () => js<boolean>("const row = document.querySelector('[data-doc-row=\"index.md\"]'); const r = row && row.getBoundingClientRect(); return !!r && document.elementFromPoint(r.left + 40, r.top + 10)?.closest('[data-doc-row]') === row;"),
    "the rows in place",
  );
}, 60_000);

afterAll(async () => {
  await app?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const js = <T>(script: string, ...args: unknown[]) => app.driver.executeScript<T>(script, ...args);
const store = <T>(body: string, ...args: unknown[]) => inPageAsync<T>(app.driver, `const store = window.__workspaceStore; ${body}`, ...args);
const keys = (...sequence: string[]) => app.driver.actions().sendKeys(...sequence).perform();
const withKey = (modifier: string, ...sequence: string[]) => app.driver.actions().keyDown(modifier).sendKeys(...sequence).keyUp(modifier).perform();
const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** The drawn rows, with what each shows: its title, its height, and the drop indicator on it. */
const rowsDrawn = () =>
  js<{ path: string; title: string; height: number; indicator: string | null }[]>(`
    return [...document.querySelectorAll("[data-doc-row]")].map((row) => {
      return {
        path: row.dataset.docRow,
        title: row.querySelector("button[title]").textContent,
        height: row.getBoundingClientRect().height,
        indicator: row.dataset.dropZone ?? null,
      };
    });`);

const xdotool = (...args: string[]) => {
  const run = spawnSync("xdotool", args, { env: process.env });
  if (run.status !== 0) throw new Error(`xdotool ${args.join(" ")} failed`);
};

/** Where the page's viewport lies on the screen, read from a real pointer move. */
async function viewportOrigin(): Promise<{ x: number; y: number }> {
  await js("window.__pointerAt = null; document.addEventListener('mousemove', (e) => { window.__pointerAt = [e.screenX - e.clientX, e.screenY - e.clientY]; }, { once: true });");
  xdotool("mousemove", "600", "400");
  xdotool("mousemove", "601", "401");
  const [x, y] = await waitFor(() => js<[number, number] | null>("return window.__pointerAt;"), "a pointer move");
  return { x, y };
}

/** The viewport point at a height `fraction` of a row, 40 px in from its left. */
const rowPoint = (path: string, fraction: number) =>
  js<{ x: number; y: number }>(
    `const box = document.querySelector('[data-doc-row="' + arguments[0] + '"]').getBoundingClientRect();
     return { x: Math.round(box.left + 40), y: Math.round(box.top + box.height * arguments[1]) };`,
    path,
    fraction,
  );

/**
 * Drags with the display's pointer from the middle of row `src` to `to`, in small steps as a
 * hand does; `midway` runs while the button is still down over the target.
 */
async function drag(src: string, to: { x: number; y: number }, midway?: () => Promise<void>): Promise<void> {
  const origin = await viewportOrigin();
  const from = await rowPoint(src, 0.5);
  const at = (p: { x: number; y: number }) => [String(origin.x + p.x), String(origin.y + p.y)];
  xdotool("mousemove", ...at(from));
  xdotool("mousedown", "1");
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    xdotool("mousemove", ...at({ x: from.x + i, y: Math.round(from.y + ((to.y - from.y) * i) / steps) }));
    await sleep(30);
  }
  xdotool("mousemove", ...at(to));
  await sleep(250);
  await midway?.();
  xdotool("mouseup", "1");
}

describe("dragging pages with the real pointer", () => {
  it.each([
    // [what, page dragged, target row, height in the target, the line shown, pages on disk after]
    ["above a row", "04-notes.md", "02-api.md", 0.15, "above", ["02-notes.md", "03-api.md", "04-faq.md"], "light"],
    ["below a row", "02-notes.md", "04-faq.md", 0.85, "below", ["02-api.md", "03-faq.md", "04-notes.md"], "dark"],
    ["into a row", "04-notes.md", "01-guide.md", 0.5, "into", ["01-guide/03-notes.md", "02-api.md", "03-faq.md"], "light"],
  ] as const)("drops %s where its line shows, renaming the files", async (what, src, target, fraction, shown, after, theme) => {
    await showTheme(app.driver, theme);
    const seen: string[] = [];
    await drag(src, await rowPoint(target, fraction), async () => {
      const rows = await rowsDrawn();
      seen.push(...rows.filter((row) => row.indicator).map((row) => `${row.path} ${row.indicator}`));
      await screenshot(app.driver, `tree-drag-${shown}-${theme}`);
    });
    expect(seen, what).toEqual([`${target} ${shown}`]);
    await waitFor(() => after.every((page) => pagesOnDisk(docs).includes(page)), `the files after a drop ${what}`);
    await waitFor(async () => (await rowsDrawn()).every((row) => row.indicator === null), "the line gone");
  });

  it("leaves the tree as it was after a drag released over nothing, or refused on the page itself or its own sub-page", async () => {
    await showTheme(app.driver, "light");
    const before = pagesOnDisk(docs);
    const rowsBefore = await rowsDrawn();
    const below = await js<{ x: number; y: number }>(
      "const box = document.querySelector('[role=tree]').getBoundingClientRect(); return { x: Math.round(box.left + 60), y: Math.round(box.bottom - 20) };",
    );
    const refusals: [string, { x: number; y: number }][] = [
      ["over nothing", below],
      ["onto itself", await rowPoint("02-api.md", 0.5)],
      ["onto its own sub-page", await rowPoint("01-guide/01-setup.md", 0.5)],
    ];
    for (const [what, to] of refusals) {
      const source = what === "onto its own sub-page" ? "01-guide.md" : "02-api.md";
      let shown: string[] = [];
      await drag(source, to, async () => {
        shown = (await rowsDrawn()).filter((row) => row.indicator).map((row) => row.path);
      });
      expect(shown, `no line ${what}`).toEqual([]);
      await sleep(500);
      expect(pagesOnDisk(docs), `nothing moved ${what}`).toEqual(before);
      // Every row still drawn whole, with its title.
      expect(await rowsDrawn(), `the rows ${what}`).toEqual(rowsBefore);
    }
    await screenshot(app.driver, "tree-after-refused-drags");
  });
});

/** Where the keyboard focus is: a row's id, a row's button, or a dialog's control by its name. */
const focused = () =>
  js<string>(`
    const el = document.activeElement;
    if (!el || el === document.body) return "nothing";
    if (el.matches("[role=treeitem]")) return "row " + el.dataset.rowId;
    if (el.closest("[role=treeitem]")) return "in row " + el.closest("[role=treeitem]").dataset.rowId + ": " + el.getAttribute("aria-label");
    return (el.getAttribute("aria-label") || el.getAttribute("placeholder") || el.textContent.trim()) + (el.closest("dialog") ? " (dialog)" : "");`);

describe("the tree and the keyboard", () => {
  it("is one Tab stop whose rows the arrows, Home, End and Enter walk as a tree", async () => {
    await store("store.select('index.md');");
    const home = await rowPoint("index.md", 0.5);
    await app.driver.actions().move({ x: home.x, y: home.y, origin: Origin.VIEWPORT }).click().perform();
    expect(await focused()).toBe("row index");
    const last = await js<string>("const rows = document.querySelectorAll('[role=treeitem]'); return rows[rows.length - 1].dataset.rowId;");
    const walk: [string, string][] = [
      [Key.ARROW_DOWN, "row 01-guide"],
      [Key.ARROW_RIGHT, "row 01-guide/01-setup"],
      [Key.ARROW_DOWN, "row 01-guide/02-usage"],
      [Key.ARROW_DOWN, "row 01-guide/03-notes"],
      [Key.ARROW_LEFT, "row 01-guide"],
      [Key.END, `row ${last}`],
      [Key.HOME, "row index"],
      [Key.ARROW_UP, "row index"],
    ];
    for (const [key, expected] of walk) {
      await keys(key);
      expect(await focused(), `after ${JSON.stringify(key)}`).toBe(expected);
    }
    // Left on an open row closes it; Right opens it again without moving.
    await keys(Key.ARROW_DOWN, Key.ARROW_LEFT);
    await waitFor(async () => !(await rowsDrawn()).some((row) => row.path.startsWith("01-guide/")), "the guide closed");
    expect(await focused()).toBe("row 01-guide");
    await keys(Key.ARROW_RIGHT);
    await waitFor(async () => (await rowsDrawn()).some((row) => row.path === "01-guide/01-setup.md"), "the guide open");
    expect(await focused()).toBe("row 01-guide");
    await keys(Key.ARROW_DOWN, Key.ENTER);
    await waitFor(async () => (await store<string>("return store.getSnapshot().selected;")) === "01-guide/01-setup.md", "Enter to open the page");
    // Tab reaches the focused row's own button, then leaves the tree.
    await keys(Key.TAB);
    expect(await focused()).toBe("in row 01-guide/01-setup: New subpage in Setup");
    await keys(Key.TAB);
    expect(await focused()).not.toMatch(/row/);
    await withKey(Key.SHIFT, Key.TAB, Key.TAB);
    expect(await focused()).toBe("row 01-guide/01-setup");
    await screenshot(app.driver, "tree-keyboard-focus");
  });

  it("opens the delete dialog on Delete, on its safe action, and Escape cancels", async () => {
    await keys(Key.DELETE);
    await waitFor(() => js<boolean>("return !!document.querySelector('dialog[open]');"), "the delete dialog");
    expect(await js<string>("return document.querySelector('dialog[open] h2').textContent;")).toBe("Delete this page?");
    expect(await focused()).toBe("Cancel (dialog)");
    await screenshot(app.driver, "tree-delete-dialog");
    await keys(Key.ESCAPE);
    await waitFor(() => js<boolean>("return !document.querySelector('dialog[open]');"), "the dialog to close");
    expect(await focused()).toBe("row 01-guide/01-setup");
    expect(pagesOnDisk(docs)).toContain("01-guide/01-setup.md");
  });

  it("opens the row's menu on Shift+F10, walks it with the arrows, and gives the focus back on Escape", async () => {
    await withKey(Key.SHIFT, Key.F10);
    await waitFor(() => js<boolean>("return !!document.querySelector('[role=menu]');"), "the row menu");
    expect(await focused()).toBe("New subpage");
    await keys(Key.ARROW_DOWN);
    expect(await focused()).toMatch(/^Delete/);
    await keys(Key.ESCAPE);
    await waitFor(() => js<boolean>("return !document.querySelector('[role=menu]');"), "the menu to close");
    expect(await focused()).toBe("row 01-guide/01-setup");
  });
});

describe("dialogs", () => {
  const opened = () => waitFor(() => js<boolean>("return !!document.querySelector('dialog[open]');"), "a dialog");
  const close = async () => {
    await keys(Key.ESCAPE);
    await waitFor(() => js<boolean>("return !document.querySelector('dialog[open]');"), "the dialog to close");
  };

  it.each([
    ["new page", () => js("document.querySelector('button[aria-label=\"New top-level page\"]').click();"), "Getting started (dialog)"],
    ["publish", () => js("document.querySelector('footer button[title*=\"to cloud\"]').click();"), "What changed? (dialog)"],
    ["pull", () => store("store.gitState.setMerge({ pullDialogOpen: true });"), "Later (dialog)"],
    ["conflict list", () => store("store.gitState.setMerge({ conflictingFiles: ['.project/docs/03-faq.md'], conflictListOpen: true });"), "Resolve (dialog)"],
  ] as const)("%s opens with the focus on its field or its safe action", async (_name, open, expected) => {
    await open();
    await opened();
    await waitFor(async () => (await focused()) === expected, `the focus on ${expected}`, 3_000).catch(() => undefined);
    expect(await focused()).toBe(expected);
    await close();
    await store("store.gitState.setMerge({ conflictingFiles: [], conflictListOpen: false, pullDialogOpen: false });");
  });
});

describe("Ctrl+K", () => {
  const paletteOpen = () => js<boolean>("return [...document.querySelectorAll('fendra-palette')].some((p) => p.hasAttribute('open') && !p.hasAttribute('dock'));");
  const linkDialogOpen = () => js<boolean>("return [...document.querySelectorAll('dialog[open] h2')].some((h) => h.textContent === 'Insert link');");

  it("is the link key in the rich text and the palette key in the sketch, whichever has the focus", async () => {
    // Its file was renumbered by the moves above.
    const sketch = await store<string>("return store.getSnapshot().docs.find((d) => d.title === 'Sketch').rel_path;");
    await store("store.select(arguments[0]);", sketch);
    await waitFor(() => store<boolean>("const s = store.getSnapshot(); return !!s.saved && s.saved.path === arguments[0] && s.saved.state === 'ready';", sketch), "the page read");
    await store("store.setFlavour('rich'); store.update({ editMode: true });");
    const words = await waitFor(
      () => js<{ x: number; y: number } | null>("const p = [...document.querySelectorAll('.ProseMirror p')].find((e) => e.textContent === 'Words before.'); if (!p) return null; const r = p.getBoundingClientRect(); return { x: Math.round(r.left + 20), y: Math.round(r.top + r.height / 2) };"),
      "the rich text",
    );
    const inText = async () => {
      await app.driver.actions().move({ x: words.x, y: words.y, origin: Origin.VIEWPORT }).press(Button.LEFT).release(Button.LEFT).perform();
      await withKey(Key.CONTROL, "k");
      await waitFor(linkDialogOpen, "the link dialog");
      expect(await paletteOpen()).toBe(false);
      expect(await focused()).toBe("Search docs (dialog)");
      await keys(Key.ESCAPE);
      await waitFor(async () => !(await linkDialogOpen()), "the link dialog to close");
    };
    await inText();

    await waitFor(() => js<boolean>("return !!document.querySelector(\"button[title='Edit visually']\");"), "the sketch block");
    await js("document.querySelector(\"button[title='Edit visually']\").click();");
    const canvas = await waitFor(
      () => js<{ x: number; y: number } | null>("const e = document.querySelector('fendra-edit'); if (!e || !e.editor) return null; const r = e.canvas.getBoundingClientRect(); return r.width > 0 ? { x: Math.round(r.left + r.width - 30), y: Math.round(r.top + r.height - 30) } : null;"),
      "the sketch editor",
    );
    await app.driver.actions().move({ x: canvas.x, y: canvas.y, origin: Origin.VIEWPORT }).press(Button.LEFT).release(Button.LEFT).perform();
    await withKey(Key.CONTROL, "k");
    await waitFor(paletteOpen, "the palette");
    expect(await linkDialogOpen()).toBe(false);
    expect(await js<string>("return [...document.querySelectorAll('[data-fendra-panel=title]')].map((t) => t.textContent).find((t) => t.startsWith('Add element'));")).toBe("Add element  (Ctrl+K)");
    await screenshot(app.driver, "ctrl-k-palette");
    await keys(Key.ESCAPE);
    await waitFor(async () => !(await paletteOpen()), "the palette to close");

    // The sketch is still the active one; the focus back in the text makes the key the link's.
    await inText();
    await store("store.update({ editMode: false, drafts: new Map() });");
  });
});

describe("tooltips", () => {
  const tooltip = () => js<{ text: string; top: number; bottom: number; left: number } | null>(
    "const t = document.querySelector('[role=tooltip]'); if (!t) return null; const r = t.getBoundingClientRect(); return { text: t.textContent, top: r.top, bottom: r.bottom, left: r.left };",
  );

  it("show beside a tree row, clear of the next row, and go when their element goes", async () => {
    await waitFor(async () => (await rowsDrawn()).some((row) => row.path === "01-guide/01-setup.md"), "the guide open");
    const setup = await js<{ x: number; y: number }>(
      "const r = document.querySelector('[data-doc-row=\"01-guide/01-setup.md\"] button[title]').getBoundingClientRect(); return { x: Math.round(r.left + 10), y: Math.round(r.top + r.height / 2) };",
    );
    const origin = await viewportOrigin();
    xdotool("mousemove", String(origin.x + setup.x), String(origin.y + setup.y));
    const tip = await waitFor(tooltip, "the row's tooltip");
    expect(tip.text).toBe("01-guide/01-setup.md");
    const next = await js<{ top: number; bottom: number; right: number }>("const r = document.querySelector('[data-doc-row=\"01-guide/02-usage.md\"]').getBoundingClientRect(); return { top: r.top, bottom: r.bottom, right: r.right };");
    expect(tip.bottom <= next.top || tip.left >= next.right, "the tooltip leaves the next row free").toBe(true);
    await screenshot(app.driver, "tree-row-tooltip");
    // The row goes away under the resting pointer: its folder is closed from the keyboard.
    await store("store.select('01-guide.md');");
    await js("document.querySelector('[data-row-id=\"01-guide\"] [aria-label=Collapse]').click();");
    await waitFor(async () => (await tooltip()) === null, "the tooltip to go with its row", 2_000);
  });
});
