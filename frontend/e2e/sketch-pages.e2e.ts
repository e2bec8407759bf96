// Sketches inside pages on the real program: fences and imports in the reading view, a sketch
// block made and edited visually in the rich editor, the Markdown editor's sketch colouring and
// lint fixes, the headings panel, and the page properties with their icon and banner pickers.
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { Key } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, inPageAsync, screenshot, waitFor } from "./harness";
import { makePng } from "./png";
import { openPage, shownPageText, startWithPages, storeIn, type ProjectSession } from "./projectWindow";

const SHARED = ["# Shared", "", "```fendra", "component Tile", '  element box 0 0 60 40 ""', "end", "```", ""].join("\n");

const SKETCHES = [
  "---",
  "title: Sketches",
  "fendra:",
  "  import: shared.md",
  "---",
  "",
  "# Sketches",
  "",
  "```fendra",
  "component Pair direction=row gap=8",
  '  element Tile 0 0 auto auto ""',
  '  element Tile 0 0 auto auto ""',
  "end",
  "```",
  "",
  "```fendra:Login",
  'element Pair 10 10 auto auto ""',
  'element button 10 80 120 36 "Sign in"',
  "```",
  "",
].join("\n");

// Already in the form the rich editor writes, so a save leaves it byte for byte.
const PLAIN = "# Plain\n\nSome *text* here.\n\n-   one\n-   two\n";

const LINTED = ["# Linted", "", "row of seats in prose, not a sketch", "", "```fendra", "element button 10 10 80 30", "```", ""].join("\n");

const LONG = [
  "# Long",
  "",
  ...["Alpha", "Beta", "Gamma"].flatMap((name) => [`## ${name}`, "", ...Array.from({ length: 40 }, (_, i) => `Paragraph ${i} of ${name}.\n`)]),
].join("\n");

let session: ProjectSession;
let docs: string;
let app: AppSession;

const js = <T>(script: string, ...args: unknown[]) => app.driver.executeScript<T>(script, ...args);
const store = <T>(body: string, ...args: unknown[]) => storeIn<T>(app, body, ...args);
const open = (path: string, mode: "read" | "rich" | "markdown") => openPage(app, path, mode);
const pageText = () => shownPageText(app);

async function save(): Promise<void> {
  await store("await store.save();");
}

beforeAll(async () => {
  session = await startWithPages("sketch-pages", {
    "shared.md": SHARED,
    "01-sketches.md": SKETCHES,
    "02-plain.md": PLAIN,
    "03-linted.md": LINTED,
    "04-long.md": LONG,
  });
  ({ app, docs } = session);
}, 60_000);

afterAll(async () => {
  await session?.close();
});

describe("sketches in the reading view", () => {
  it("draws both fences of a page, using a component of the other fence and one imported from another page", async () => {
    await open("01-sketches.md", "read");
    const views = await waitFor(
      () =>
        js<{ elements: string[]; problem: string }[] | null>(`
          const views = [...document.querySelectorAll('.doc-viewer fendra-view')];
          if (views.length !== 2 || views.some((v) => !v.document)) return null;
          // The imports arrive after the first drawing; the calls are drawn once they have.
          if (views[1].document.pages[0].elements.length !== 2) return null;
          return views.map((v) => ({
            elements: (v.document.pages.find((p) => p.name === v.getAttribute('page')) || v.document.pages[0]).elements.map((e) => e.type || e.kind),
            problem: v.shadowRoot.querySelector('.problem').textContent,
          }));`),
      "two drawn sketches",
      30_000,
    );
    expect(views.map((v) => v.problem)).toEqual(["", ""]);
    // The second sketch names its page "Login" and calls Pair, which calls the imported Tile.
    expect(views[1]!.elements.length).toBe(2);
    await screenshot(app.driver, "sketch-pages-reading");
  });
});

describe("a sketch block in the rich editor", () => {
  it("is inserted from the toolbar, edited visually, and saved back as a fence with the rest of the page unchanged", async () => {
    await open("02-plain.md", "rich");
    await waitFor(() => js<boolean>("return !!document.querySelector('.ProseMirror')"), "the rich editor");
    // Put the cursor at the end of the page, then insert the block from the toolbar.
    await js(`const pm = document.querySelector('.ProseMirror'); pm.focus();
      const range = document.createRange(); range.selectNodeContents(pm); range.collapse(false);
      const sel = getSelection(); sel.removeAllRanges(); sel.addRange(range);`);
    await js("document.querySelector('button[title=\"Insert wireframe / mockup\"]').click();");
    await waitFor(() => js<boolean>("return !!document.querySelector('.fendra-block fendra-view')"), "the block's preview", 30_000);
    await waitFor(async () => (await pageText())?.includes("```fendra\n"), "the block in the page text");
    expect(await pageText()).toBe(`${PLAIN}\n\`\`\`fendra\nelement button 40 40 120 36 "Save"\n\`\`\`\n`);

    await js("[...document.querySelectorAll('.fendra-block button')].find((b) => b.textContent === 'Edit').click();");
    await waitFor(() => js<boolean>("const e = document.querySelector('.fendra-block fendra-edit'); return !!(e && e.editor && e.editor.doc.pages[0].elements.length === 1);"), "the visual editor");
    await js("const e = document.querySelector('.fendra-block fendra-edit'); const id = e.editor.doc.pages[0].elements[0].id; e.editor.move([id], 20, 10);");
    await waitFor(async () => (await pageText())?.includes("element button 60 50 120 36"), "the moved button in the page text");
    await screenshot(app.driver, "sketch-pages-block-editing");
    // Escape ends visual editing; the block keeps its new code.
    await js("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));");
    await waitFor(() => js<boolean>("return !document.querySelector('.fendra-block fendra-edit') && !!document.querySelector('.fendra-block fendra-view');"), "the preview again");

    await save();
    const file = readFileSync(join(docs, "02-plain.md"), "utf8");
    expect(file.startsWith(PLAIN)).toBe(true);
    expect(file).toMatch(/\n```fendra(:Page 1)?\nelement button 60 50 120 36 "Save"\n```\n$/);
  });

  it("undoes a sketch edit on its own, leaving the typing before it", async () => {
    await open("02-plain.md", "rich");
    await waitFor(() => js<boolean>("return !!document.querySelector('.fendra-block fendra-view')"), "the block", 30_000);
    await js(`const p = document.querySelector('.ProseMirror p'); p.closest('.ProseMirror').focus();
      const range = document.createRange(); range.selectNodeContents(p); range.collapse(false);
      const sel = getSelection(); sel.removeAllRanges(); sel.addRange(range);
      document.execCommand('insertText', false, ' typed');`);
    const typed = await waitFor(async () => {
      const t = await pageText();
      return t?.includes("here. typed") ? t : null;
    }, "the typing in the page text");
    // The editor's history joins steps less than half a second apart into one; the sketch edit
    // must come later to be a step of its own.
    await new Promise((r) => setTimeout(r, 700));
    await js("[...document.querySelectorAll('.fendra-block button')].find((b) => b.textContent === 'Edit').click();");
    await waitFor(() => js<boolean>("const e = document.querySelector('.fendra-block fendra-edit'); return !!(e && e.editor && e.editor.doc.pages[0].elements.length === 1);"), "the visual editor");
    await js("const e = document.querySelector('.fendra-block fendra-edit'); const id = e.editor.doc.pages[0].elements[0].id; e.editor.move([id], 5, 0);");
    await waitFor(async () => (await pageText()) !== typed, "the sketch edit in the page text");
    await js("window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }));");
    await js("document.querySelector('.ProseMirror').focus();");
    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("z").keyUp(Key.CONTROL).perform();
    await waitFor(async () => (await pageText()) === typed, "the page text with the typing but without the sketch edit");
    await store("store.update({ drafts: new Map() });");
  });
});

describe("the Markdown editor", () => {
  it("colours sketch fences, lints only them, and applies a fix", async () => {
    await open("03-linted.md", "markdown");
    await waitFor(() => js<boolean>("return !!document.querySelector('.cm-content')"), "the source editor");
    const keywordColour = await waitFor(
      () =>
        js<string | null>(`
          const span = [...document.querySelectorAll('.cm-line span')].find((s) => s.textContent === 'element');
          return span ? getComputedStyle(span).color : null;`),
      "the sketch keyword to be coloured",
    );
    expect(keywordColour).toBe("rgb(26, 85, 144)");
    // The prose line that starts with "row" is left alone; the element line lacks its label.
    await waitFor(() => js<boolean>("return document.querySelectorAll('.cm-lintRange-error').length === 1"), "one lint finding", 10_000);
    expect(await js<string>("return document.querySelector('.cm-lintRange-error').closest('.cm-line').textContent")).toBe("element button 10 10 80 30");
    await js("document.querySelector('.cm-content').focus();");
    await app.driver.actions().keyDown(Key.CONTROL).keyDown(Key.SHIFT).sendKeys("m").keyUp(Key.SHIFT).keyUp(Key.CONTROL).perform();
    const fix = await waitFor(
      () => js<string | null>("const b = document.querySelector('.cm-panel.cm-panel-lint button.cm-diagnosticAction'); return b ? b.textContent : null;"),
      "the lint panel's fix",
    );
    expect(fix).toBe('insert `""` after H');
    await js("document.querySelector('.cm-panel.cm-panel-lint button.cm-diagnosticAction').click();");
    await waitFor(async () => (await pageText())?.includes('element button 10 10 80 30 ""'), "the fixed line in the draft");
    await screenshot(app.driver, "sketch-pages-markdown-lint");
    await store("store.update({ drafts: new Map() });");
  });
});

describe("the right panel", () => {
  it("emphasises the heading nearest the top as the page scrolls", async () => {
    await open("04-long.md", "read");
    const active = () => js<string | null>("const b = document.querySelector('nav[aria-label=\"On this page\"] [aria-current]'); return b ? b.textContent : null;");
    await waitFor(async () => (await active()) === "Alpha", "Alpha to be emphasised");
    // The page's body arrives in slices: the heading may come a moment after the first screen.
    await waitFor(() => js<boolean>("return !!document.getElementById('gamma')"), "the Gamma heading");
    await js("const main = document.querySelector('main'); const g = document.getElementById('gamma'); main.scrollTop = g.offsetTop - 10;");
    await waitFor(async () => (await active()) === "Gamma", "Gamma to be emphasised after scrolling");
  });

  it("searches the icon catalogue and writes the picked icon's component name", async () => {
    await open("04-long.md", "rich");
    await waitFor(() => js<boolean>("return !!document.querySelector('button[aria-label^=\"Pick page icon\"]')"), "the properties panel");
    await js("document.querySelector('button[aria-label^=\"Pick page icon\"]').click();");
    const search = await waitFor(() => js<boolean>("return !!document.querySelector('input[placeholder=\"Search icons…\"]')"), "the icon search");
    expect(search).toBe(true);
    await waitFor(() => js<boolean>("return document.querySelectorAll('[role=listbox][aria-label=Icons] button').length === 200"), "the first 200 icons", 20_000);
    await inPageAsync(app.driver, `
      const input = document.querySelector('input[placeholder="Search icons…"]');
      const set = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
      set.call(input, 'bookopen'); input.dispatchEvent(new Event('input', { bubbles: true }));`);
    await waitFor(() => js<boolean>("return !!document.querySelector('[role=listbox] button[title=\"BookOpen\"]')"), "BookOpen among the results");
    await js("document.querySelector('[role=listbox] button[title=\"BookOpen\"]').click();");
    await waitFor(async () => (await pageText())?.startsWith("---\nicon: BookOpen\n---\n\n# Long"), "the icon in the front matter");
  });

  it("uploads a dropped banner image and sets its default focal point", async () => {
    await open("04-long.md", "rich");
    const png = makePng(8, 4, () => [200, 40, 40]).toString("base64");
    await waitFor(() => js<boolean>("return [...document.querySelectorAll('button')].some((b) => b.textContent.includes('Click to pick or drop image'))"), "the banner drop area");
    await js(
      `const bytes = Uint8Array.from(atob(arguments[0]), (c) => c.charCodeAt(0));
       const data = new DataTransfer(); data.items.add(new File([bytes], 'cover.png', { type: 'image/png' }));
       const area = [...document.querySelectorAll('button')].find((b) => b.textContent.includes('Click to pick or drop image'));
       area.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: data }));`,
      png,
    );
    const text = await waitFor(async () => {
      const t = await pageText();
      return t?.includes("banner: _assets/") ? t : null;
    }, "the banner in the front matter");
    expect(text).toMatch(/bannerPosition: 50% 50%\n/);
    expect(readdirSync(join(docs, "_assets")).some((name) => name.endsWith("cover.png"))).toBe(true);
    await screenshot(app.driver, "sketch-pages-properties");
    await store("store.update({ drafts: new Map() });");
  });
});
