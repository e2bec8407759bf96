// Sketch blocks edited inside pages of the real program: the rail's panels bound to the block being
// edited, keys and presses that belong to the sketch, components made in a block (and one made and
// deleted again, the fence as it was), an edit undone to the same bytes; and in the reading view
// the handwriting face, a sketch wider than the column, and lines whose numbers once hung the
// window.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { Button, By, Key, Origin } from "selenium-webdriver";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { type AppSession, screenshot, waitFor } from "./harness";
import { openPage, shownPageText, startWithPages, storeIn, type ProjectSession } from "./projectWindow";

// Pages already in the form the rich editor writes, so what the tests compare is the sketch's.
const BEFORE = "# Blocks\n\nBefore the sketch.\n\n";
const AFTER = "\n\nAfter the sketch.\n";
const ONE = `${BEFORE}\`\`\`fendra\nelement box#a 40 40 120 60 "A"\nelement button 220 40 120 36 "B"\n\`\`\`${AFTER}`;

const TWO = [
  "# Two",
  "",
  "```fendra",
  'element box#first 40 40 120 60 "First"',
  "```",
  "",
  "Between.",
  "",
  "```fendra",
  'element button#second 40 40 120 36 "Second"',
  "```",
  "",
].join("\n");

const COMMENTED = [
  "# Commented",
  "",
  "```fendra",
  "# the header",
  'element navbar 0 0 400 44 "Brand"',
  "",
  "# the form",
  'text 20 60 "Sign in" fontSize=18',
  'element input 20 90 256 36 ""',
  "```",
  "",
].join("\n");

const PROMOTE = '# Promote\n\n```fendra\nelement box#p 40 40 100 50 "P"\nelement box#q 200 60 80 30 "Q"\n```\n';

// Written elsewhere: a named fence with a comment and a blank line between its items.
const MADE = [
  "# Components",
  "",
  "```fendra:One",
  "# the header",
  'element box#a 40 40 120 60 "A"',
  "",
  'element button#b 220 40 120 36 "B"',
  "```",
  "",
  "After.",
  "",
].join("\n");

const WIDE_BLOCK = '# Wide block\n\n```fendra\nelement box#left 20 20 200 100 "L"\nelement box#right 1200 300 200 100 "R"\n```\n';

const WIDE = '# Wide\n\n```fendra\nelement box 0 0 1400 200 "wide"\nelement label 20 220 400 40 "Handwriting 123" fontSize=28\n```\n';

const WORDS = Array.from({ length: 50_000 }, (_, i) => `word${i}`).join(" ");
const HOSTILE = [
  "# Hostile",
  "",
  "```fendra",
  'element pagination 20 20 300 32 "" total=99999999999999999 current=99999999999999999',
  "```",
  "",
  "```fendra",
  `element label 0 0 99999999 40 "${WORDS}"`,
  "```",
  "",
].join("\n");

let session: ProjectSession;
let docs: string;
let app: AppSession;

const js = <T>(script: string, ...args: unknown[]) => app.driver.executeScript<T>(script, ...args);
const store = <T>(body: string, ...args: unknown[]) => storeIn<T>(app, body, ...args);

async function open(path: string, mode: "read" | "rich"): Promise<void> {
  await openPage(app, path, mode);
  if (mode === "rich") await waitFor(() => js<boolean>("return document.querySelectorAll('.fendra-block fendra-view').length > 0"), "the blocks' previews", 30_000);
}

const pageText = () => shownPageText(app);
const dropDrafts = () => store("store.update({ drafts: new Map() });");

/**
 * Presses the block's Edit button as a person does, and waits for its editor to have its sketch.
 * A page just shown may still be drawing its blocks anew, so a press that met an old block's
 * button is made again on the new one.
 */
async function editBlock(index: number): Promise<string> {
  const editorId = () =>
    js<string | null>(
      `const e = document.querySelectorAll('.fendra-block')[arguments[0]].querySelector('fendra-edit');
       return e && e.editor && e.editor.doc.pages[0].elements.length > 0 ? e.id : null;`,
      index,
    );
  for (let attempt = 0; attempt < 3; attempt++) {
    const blocks = await app.driver.findElements(By.css(".fendra-block"));
    const edit = await blocks[index]!.findElements(By.css("button[title='Edit visually']"));
    if (edit.length > 0) await edit[0]!.click();
    const id = await waitFor(editorId, "the block's visual editor", 8_000).catch(() => null);
    if (id) return id;
  }
  throw new Error(`block ${index} did not start visual editing`);
}

const onEditor = <T>(id: string, body: string, ...args: unknown[]) =>
  js<T>(`const ed = document.getElementById(arguments[0]); const args = [...arguments].slice(1); ${body}`, id, ...args);

/** The viewport point of a sketch point of an editor, through whatever scale it is drawn at. */
const pointOf = (id: string, x: number, y: number) =>
  onEditor<{ x: number; y: number }>(
    id,
    `const r = ed.canvas.getBoundingClientRect();
     const k = (r.width / ed.canvas.width) * ed.getZoom();
     return { x: Math.round(r.left + args[0] * k), y: Math.round(r.top + args[1] * k) };`,
    x,
    y,
  );

async function click(p: { x: number; y: number }, withShift = false): Promise<void> {
  let actions = app.driver.actions();
  if (withShift) actions = actions.keyDown(Key.SHIFT);
  actions = actions.move({ x: p.x, y: p.y, origin: Origin.VIEWPORT }).press(Button.LEFT).release(Button.LEFT);
  if (withShift) actions = actions.keyUp(Key.SHIFT);
  await actions.perform();
}

/**
 * Presses a sketch point until the item there is the selection. An editor that has just started
 * may still be taking its size from the column, so a press computed before that lands elsewhere.
 */
async function pressItem(id: string, x: number, y: number, item: string, withShift = false): Promise<void> {
  for (let attempt = 0; attempt < 3; attempt++) {
    await click(await pointOf(id, x, y), withShift);
    const selected = await waitFor(async () => (await selection(id)).includes(item), `${item} to be selected`, 5_000).catch(() => false);
    if (selected) return;
  }
  throw new Error(`${item} was not selected by a press`);
}

const keys = (...sequence: string[]) => app.driver.actions().sendKeys(...sequence).perform();
const withKey = (modifier: string, ...sequence: string[]) => app.driver.actions().keyDown(modifier).sendKeys(...sequence).keyUp(modifier).perform();
const selection = (id: string) => onEditor<string[]>(id, "return [...ed.editor.selection];");
const railText = (tab: string, id: string) =>
  js<string>(`const a = document.getElementById(arguments[0]); const b = a && a.querySelector('[data-fendra-panel=body]'); return b ? b.textContent : "";`, `fendra-rail-${tab}-${id}`);

/** Where the page has scrolled to: the middle column and the window. */
const scrollState = () => js<number[]>("const m = document.querySelector('main'); return [m ? m.scrollTop : 0, window.scrollY];");

beforeAll(async () => {
  session = await startWithPages("sketch-blocks", {
    "01-one.md": ONE,
    "02-two.md": TWO,
    "03-commented.md": COMMENTED,
    "04-promote.md": PROMOTE,
    "05-wide.md": WIDE,
    "06-hostile.md": HOSTILE,
    "08-wide-block.md": WIDE_BLOCK,
    "09-made.md": MADE,
  });
  ({ app, docs } = session);
}, 60_000);

afterAll(async () => {
  await session?.close();
});

describe("the sketch rail", () => {
  it("shows the selected item of the block being edited, writes an edited field into the page, and follows another block", async () => {
    await open("02-two.md", "rich");
    const first = await editBlock(0);
    await pressItem(first, 60, 60, "first");
    const inspector = await waitFor(async () => {
      const t = await railText("inspector", first);
      return t.includes("ID") ? t : null;
    }, "the rail's inspector to show the box");
    expect(inspector).toContain("first");
    expect(inspector).toContain("box");
    expect(await js<number>(`return document.getElementById(arguments[0]).querySelectorAll('[data-fendra-panel=root]').length;`, `fendra-rail-inspector-${first}`)).toBe(1);
    // The rail's header shows whole: its label ends inside the panel.
    const header = await js<{ label: number; panel: number }>(`
      const label = [...document.querySelectorAll('aside span')].find((s) => s.textContent === 'Fendra');
      return { label: label.getBoundingClientRect().right, panel: label.closest('aside').getBoundingClientRect().right };`);
    expect(header.label).toBeLessThanOrEqual(header.panel);
    await screenshot(app.driver, "sketch-blocks-rail-inspector");

    const label = await app.driver.findElement(By.css(`#fendra-rail-inspector-${first} [data-field="label"]`));
    await label.click();
    await withKey(Key.CONTROL, "a");
    await keys("Renamed", Key.ENTER);
    await waitFor(async () => (await pageText())?.includes('element box#first 40 40 120 60 "Renamed"'), "the edited label in the page text");
    expect(await pageText()).toBe(TWO.replace('"First"', '"Renamed"'));

    for (const tab of ["Palette", "Components"]) {
      await app.driver.findElement(By.xpath(`//button[@role="tab" and text()="${tab}"]`)).click();
    }
    expect(await js<number>(`return document.getElementById(arguments[0]).querySelectorAll('[data-element-type]').length;`, `fendra-rail-palette-${first}`)).toBe(83);
    expect(await railText("components", first)).toContain("No components yet.");
    await app.driver.findElement(By.xpath(`//button[@role="tab" and text()="Inspector"]`)).click();

    const second = await editBlock(1);
    await pressItem(second, 60, 55, "second");
    const switched = await waitFor(async () => {
      const t = await railText("inspector", second);
      return t.includes("second") ? t : null;
    }, "the rail to follow the second block");
    expect(switched).toContain("button");
    expect(await js<number>("return document.querySelectorAll('aside [data-fendra-panel=root]').length;")).toBe(3);
    await screenshot(app.driver, "sketch-blocks-rail-second");
    await dropDrafts();
  });
});

describe("keys and presses in an edited block", () => {
  it("go to the sketch: Delete, the arrows, Ctrl+Z and Ctrl+K act on it, the page around it stays byte for byte and does not scroll", async () => {
    await open("01-one.md", "rich");
    const id = await editBlock(0);
    const scrolled = await scrollState();
    await pressItem(id, 60, 60, "a");
    expect(await scrollState()).toEqual(scrolled);

    await keys(Key.DELETE);
    await waitFor(() => onEditor<boolean>(id, 'return !ed.editor.findItem("a");'), "Delete to remove the box");
    const afterDelete = (await pageText())!;
    expect(afterDelete).toBe(`${BEFORE}\`\`\`fendra\nelement button 220 40 120 36 "B"\n\`\`\`${AFTER}`);

    await withKey(Key.CONTROL, "z");
    await waitFor(async () => (await pageText()) === ONE, "Ctrl+Z to bring the box back");
    await onEditor(id, 'ed.editor.select(["a"]);');
    await keys(Key.ARROW_RIGHT, Key.ARROW_DOWN);
    await waitFor(async () => (await pageText()) === ONE.replace("box#a 40 40", "box#a 41 41"), "the arrows to move the box");

    await withKey(Key.CONTROL, "k");
    await waitFor(() => js<boolean>("return [...document.querySelectorAll('fendra-palette')].some((p) => p.hasAttribute('open') && !p.hasAttribute('dock'));"), "Ctrl+K to open the palette");
    expect(await js<boolean>("return [...document.querySelectorAll('h2, [role=dialog]')].some((e) => e.textContent.includes('Insert link'));")).toBe(false);
    await screenshot(app.driver, "sketch-blocks-keys-palette");
    await keys(Key.ESCAPE);
    expect(await js<number>("return document.querySelectorAll('.fendra-block').length;")).toBe(1);
    await dropDrafts();
  });

  it("undoing the one edit of a commented sketch gives back its text byte for byte", async () => {
    await open("03-commented.md", "rich");
    const id = await editBlock(0);
    await pressItem(id, 100, 20, "p0e1");
    await keys(Key.ARROW_RIGHT);
    await waitFor(async () => (await pageText()) === COMMENTED.replace("navbar 0 0", "navbar 1 0"), "one line of the sketch to change");
    await withKey(Key.CONTROL, "z");
    await waitFor(async () => (await pageText()) === COMMENTED, "the page text as it was");
    await dropDrafts();
  });
});

describe("a block wider than its column", () => {
  it("is edited scaled down to fit, and a press lands on the item under it", async () => {
    await open("08-wide-block.md", "rich");
    const id = await editBlock(0);
    const fitted = await onEditor<{ zoom: number; width: number; column: number }>(
      id,
      "return { zoom: ed.getZoom(), width: ed.getBoundingClientRect().width, column: ed.closest('.fendra-block').clientWidth };",
    );
    expect(fitted.zoom).toBeLessThan(1);
    // clientWidth is rounded to a whole pixel; the editor's box is not.
    expect(fitted.width).toBeLessThanOrEqual(fitted.column + 1);
    await pressItem(id, 1300, 350, "right");
    await pressItem(id, 120, 70, "left");
    expect(await selection(id)).toEqual(["left"]);
    await screenshot(app.driver, "sketch-blocks-wide-block");
  });
});

describe("a component made in a block", () => {
  it("reads back after promote, save and reopen, in the block and in the reading view", async () => {
    await open("04-promote.md", "rich");
    const id = await editBlock(0);
    await pressItem(id, 60, 60, "p");
    await pressItem(id, 220, 70, "q", true);
    await waitFor(async () => (await selection(id)).length === 2, "both boxes to be selected");
    const p = await pointOf(id, 60, 60);
    await onEditor(id, "ed.openContextMenu(args[0], args[1]);", p.x, p.y);
    await js(`document.querySelector('.fendra-context-menu [data-fendra-menu-item="Make component from selection…"]').click();`);
    await waitFor(() => js<boolean>("return !!document.querySelector('[data-fendra-dialog=promote]');"), "the promote dialog");
    await keys("pair", Key.ENTER);
    await waitFor(async () => (await pageText())?.includes("component pair"), "the component in the page text");
    const text = (await pageText())!;
    // One fence, the definition inside it.
    expect(text.match(/```/g)).toHaveLength(2);
    await store("await store.save();");
    expect(readFileSync(join(docs, "04-promote.md"), "utf8")).toBe(text);

    await open("01-one.md", "read");
    await open("04-promote.md", "rich");
    const preview = await waitFor(
      () => js<{ kinds: string[]; problem: string } | null>(`
        const v = document.querySelector('.fendra-block fendra-view');
        if (!v || !v.document) return null;
        return { kinds: v.document.pages[0].elements.map((e) => e.kind || e.type), problem: v.shadowRoot.querySelector('.problem').textContent };`),
      "the block's preview to draw",
    );
    expect(preview).toEqual({ kinds: ["component-instance"], problem: "" });
    await open("04-promote.md", "read");
    const read = await waitFor(
      () => js<string[] | null>("const v = document.querySelector('.doc-viewer fendra-view'); return v && v.document ? v.document.pages[0].elements.map((e) => e.kind || e.type) : null;"),
      "the reading view to draw it",
    );
    expect(read).toEqual(["component-instance"]);
    await screenshot(app.driver, "sketch-blocks-promoted");
  });
});

describe("a component made and deleted again", () => {
  it("goes at the top of the block's sketch, and deleted leaves the fence byte for byte as it was", async () => {
    await open("09-made.md", "rich");
    const id = await editBlock(0);
    const panel = `//*[@id="fendra-rail-components-${id}"]`;
    await app.driver.findElement(By.xpath(`//button[@role="tab" and text()="Components"]`)).click();
    await app.driver.findElement(By.xpath(`${panel}//button[text()="+ New"]`)).click();
    const name = await waitFor(() => app.driver.findElement(By.xpath(`${panel}//input[@placeholder="name (kebab-case)"]`)), "the new component's form");
    await name.sendKeys("tile", Key.ENTER);
    await waitFor(async () => (await pageText())?.includes("component tile"), "the component in the page text");
    const made = (await pageText())!;
    // The definition's lines come first in the block, and nothing else changed.
    const opening = "```fendra:One\n";
    const at = made.indexOf(opening) + opening.length;
    const added = made.slice(at, made.length - (MADE.length - at));
    expect(made.slice(0, at) + made.slice(at + added.length)).toBe(MADE);
    expect(added).toMatch(/^component tile\n(?: {2}.*\n)*end\n\n$/);
    await screenshot(app.driver, "sketch-blocks-component-made");

    await app.driver.findElement(By.xpath(`${panel}//button[text()="Done"]`)).click();
    await app.driver.findElement(By.xpath(`${panel}//*[@data-component="tile"]//button[text()="Delete"]`)).click();
    await waitFor(async () => (await pageText()) === MADE, "the page text as it was").catch(async (error) => {
      throw new Error(`${String(error)}\npage: ${JSON.stringify(await pageText())}`);
    });
    await store("await store.save();");
    expect(readFileSync(join(docs, "09-made.md"))).toEqual(Buffer.from(MADE, "utf8"));
    await screenshot(app.driver, "sketch-blocks-component-deleted");
  });
});

describe("sketches in the reading view", () => {
  it("draw their text in the handwriting face, and a sketch wider than the column fits it", async () => {
    await open("05-wide.md", "read");
    const drawn = await waitFor(
      () =>
        js<{ canvas: number; frame: number; scroll: number; zoomed: boolean } | null>(`
          const v = document.querySelector('.doc-viewer fendra-view');
          if (!v || !v.document) return null;
          const canvas = v.shadowRoot.querySelector('canvas');
          const frame = v.closest('.sketch-frame');
          return { canvas: canvas.getBoundingClientRect().width, frame: frame.clientWidth, scroll: frame.scrollWidth - frame.clientWidth, zoomed: canvas.width < 1416 * devicePixelRatio };`),
      "the wide sketch",
      30_000,
    );
    expect(drawn.frame).toBeLessThan(1400);
    // clientWidth is rounded to a whole pixel; the canvas's box is not.
    expect(drawn.canvas).toBeLessThanOrEqual(drawn.frame + 1);
    expect(drawn.scroll).toBe(0);
    expect(drawn.zoomed).toBe(true);
    const font = await js<{ loaded: boolean; hand: number; fallback: number }>(`
      const c = document.createElement('canvas').getContext('2d');
      c.font = "28px 'Patrick Hand'"; const hand = c.measureText('Handwriting 123').width;
      c.font = "28px serif"; const fallback = c.measureText('Handwriting 123').width;
      return { loaded: document.fonts.check("16px 'Patrick Hand'"), hand, fallback };`);
    expect(font.loaded).toBe(true);
    expect(Math.abs(font.hand - font.fallback)).toBeGreaterThan(2);
    await screenshot(app.driver, "sketch-blocks-wide-handwriting");
  });

  it("draws lines whose numbers once hung the window", async () => {
    await open("06-hostile.md", "read");
    // Bounded: both used to run without end (or for minutes).
    const states = await waitFor(
      () =>
        js<string[] | null>(`
          const views = [...document.querySelectorAll('.doc-viewer fendra-view')];
          if (views.length !== 2) return null;
          const states = views.map((v) => v.document ? 'drawn' : v.shadowRoot.querySelector('.problem').textContent);
          return states.every((s) => s !== '') ? states : null;`),
      "both hostile sketches to draw",
      5_000,
    );
    expect(states).toEqual(["drawn", "drawn"]);
    await screenshot(app.driver, "sketch-blocks-hostile");
  });
});
