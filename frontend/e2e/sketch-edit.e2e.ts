// The visual sketch editor in the real web view: pointer, keyboard, palette, context menu, label
// editing, and panels bound to the right one of two editors.
import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { Button, Key, Origin } from "selenium-webdriver";
import { type AppSession, screenshot, startApp, switchToLabel, waitFor } from "./harness";
import { openSketchLab, sketchLabBundle } from "./sketchLab";

let app: AppSession;

beforeAll(async () => {
  await sketchLabBundle();
  app = await startApp();
  await switchToLabel(app.driver, "picker");
});

afterAll(async () => {
  await app?.close();
});

const SKETCH = [
  'element box#a 40 40 120 60 "A"',
  'element box#b 220 40 120 60 "B"',
  "row#r 40 200 auto auto gap=10",
  '  element button#r1 0 0 100 36 "One"',
  '  element button#r2 0 0 100 36 "Two"',
  "end",
].join("\n");

const ONE_EDITOR = `<fendra-edit id="ed" width="600" height="400" style="display:block;width:600px;height:400px" code='${SKETCH}'></fendra-edit>`;

/** Evaluates a function body in the page with `ed` bound to the edit element of that id. */
async function onEditor<T>(body: string, id = "ed", ...args: unknown[]): Promise<T> {
  return app.driver.executeScript<T>(`const ed = document.getElementById(arguments[0]); const args = [...arguments].slice(1); ${body}`, id, ...args);
}

/** The viewport point of a sketch point of an editor. */
async function pointOf(x: number, y: number, id = "ed"): Promise<{ x: number; y: number }> {
  return onEditor(
    `const r = ed.canvas.getBoundingClientRect();
     const k = (r.width / ed.canvas.width) * ed.getZoom();
     return { x: Math.round(r.left + args[0] * k), y: Math.round(r.top + args[1] * k) };`,
    id,
    x,
    y,
  );
}

const selection = (id = "ed") => onEditor<string[]>("return [...ed.editor.selection];", id);
const itemXY = (item: string, id = "ed") =>
  onEditor<[number, number]>(`const i = ed.editor.findItem(${JSON.stringify(item)}); return [i.x, i.y];`, id);

async function drag(from: { x: number; y: number }, to: { x: number; y: number }, withShift = false, midway?: () => Promise<void>) {
  const steps = 6;
  let actions = app.driver.actions();
  if (withShift) actions = actions.keyDown(Key.SHIFT);
  actions = actions.move({ x: from.x, y: from.y, origin: Origin.VIEWPORT }).press(Button.LEFT);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    actions = actions.move({ x: Math.round(from.x + (to.x - from.x) * t), y: Math.round(from.y + (to.y - from.y) * t), origin: Origin.VIEWPORT, duration: 15 });
  }
  await actions.perform();
  if (midway) await midway();
  let finish = app.driver.actions().release(Button.LEFT);
  if (withShift) finish = finish.keyUp(Key.SHIFT);
  await finish.perform();
}

async function click(p: { x: number; y: number }, button = Button.LEFT) {
  await app.driver.actions().move({ x: p.x, y: p.y, origin: Origin.VIEWPORT }).press(button).release(button).perform();
}

/**
 * Opens the edit element's context menu at a sketch point as a right click does. The real right
 * click is checked above; after it WebKitWebDriver may keep the secondary button down, so later
 * checks that only need the menu open it directly.
 */
async function openMenuAt(x: number, y: number) {
  const p = await pointOf(x, y);
  await onEditor("ed.openContextMenu(args[0], args[1]);", "ed", p.x, p.y);
}

async function keys(...sequence: string[]) {
  await app.driver.actions().sendKeys(...sequence).perform();
}

/** A key pressed while a modifier is held (Key.chord would release the modifier first). */
async function withKey(modifier: string, ...sequence: string[]) {
  await app.driver.actions().keyDown(modifier).sendKeys(...sequence).keyUp(modifier).perform();
}

/** Puts the editor back to the sketch as written, with no selection and no history. */
async function resetEditor(id = "ed") {
  await onEditor("ed.editor.setCode(args[0]); ed.paint();", id, SKETCH);
}

describe("the palette", () => {
  beforeAll(async () => {
    await openSketchLab(app.driver, `${ONE_EDITOR}<fendra-palette for="ed"></fendra-palette>`);
  });

  it("toggles with Ctrl+K, searches, and inserts a clicked type in the middle of the canvas", async () => {
    await click(await pointOf(500, 350));
    await withKey(Key.CONTROL, "k");
    const root = `document.querySelector("[data-fendra-panel=root]")`;
    await waitFor(() => app.driver.executeScript<boolean>(`return ${root}.style.display !== "none";`), "the palette to open");
    await keys("chart");
    const found = await app.driver.executeScript<string[]>(`return [...${root}.querySelectorAll("[data-element-type]")].map((b) => b.dataset.elementType);`);
    expect(found).toEqual(["chart-bar", "chart-line", "chart-donut", "chart-area", "chart-sparkline"]);
    await screenshot(app.driver, "sketch-edit-palette");
    await app.driver.executeScript(`${root}.querySelector('[data-element-type="chart-bar"]').click();`);
    const added = await selection();
    expect(added).toHaveLength(1);
    expect(await onEditor<unknown>(`const i = ed.editor.findItem(${JSON.stringify(added[0])}); return [i.type, i.x, i.y, i.w, i.h];`)).toEqual([
      "chart-bar",
      180,
      120,
      240,
      160,
    ]);
    await withKey(Key.CONTROL, "a");
    await keys("zz");
    expect(await app.driver.executeScript<string>(`return ${root}.querySelector("[data-fendra-panel=list]").textContent;`)).toBe('No matches for "zz".');
  });

  it("drops a dragged palette item centred on the drop point", async () => {
    const p = await pointOf(300, 300);
    await app.driver.executeScript(
      `const canvas = document.getElementById("ed").canvas;
       const data = new DataTransfer();
       data.setData("application/fendra-element-type", "button");
       for (const type of ["dragenter", "dragover", "drop"]) {
         canvas.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, clientX: arguments[0], clientY: arguments[1], dataTransfer: data }));
       }`,
      p.x,
      p.y,
    );
    const added = await selection();
    expect(await onEditor<unknown>(`const i = ed.editor.findItem(${JSON.stringify(added[0])}); return [i.type, i.label, i.x, i.y];`)).toEqual([
      "button",
      "Button",
      240,
      282,
    ]);
  });
});

describe("two editors on one page", () => {
  beforeAll(async () => {
    const second = SKETCH.replace('"A"', '"Second A"');
    await openSketchLab(
      app.driver,
      `<div style="display:flex;gap:20px">
         <div><fendra-edit id="left" width="500" height="300" style="display:block;width:500px;height:300px" code='${SKETCH}'></fendra-edit>
              <div id="left-dock" style="height:340px;width:500px;overflow:auto"></div></div>
         <div><fendra-edit id="right" width="500" height="300" style="display:block;width:500px;height:300px" code='${second}'></fendra-edit>
              <div id="right-dock" style="height:340px;width:500px;overflow:auto"></div></div>
       </div>
       <fendra-inspector for="left" dock mount="left-dock"></fendra-inspector>
       <fendra-inspector for="right" dock mount="right-dock"></fendra-inspector>
       <fendra-palette for="left"></fendra-palette>
       <fendra-palette for="right"></fendra-palette>
       <fendra-components dock mount="left-dock"></fendra-components>`,
    );
  });

  const inspectorText = (dock: string) =>
    app.driver.executeScript<string>(`return document.getElementById(${JSON.stringify(dock)}).querySelector("[data-fendra-panel=body]").textContent;`);

  it("shows each editor's selection in its own inspector", async () => {
    await click(await pointOf(250, 60, "right"), Button.LEFT);
    await waitFor(async () => (await inspectorText("right-dock")).includes("ID"), "the right inspector to show the box");
    expect(await inspectorText("right-dock")).toContain("b");
    expect(await inspectorText("left-dock")).toContain("Nothing selected.");
    await click(await pointOf(60, 218, "left"));
    await waitFor(async () => (await inspectorText("left-dock")).includes("r"), "the left inspector to show the row");
    const rows = await app.driver.executeScript<string[]>(
      `return [...document.getElementById("left-dock").querySelectorAll("[data-fendra-panel=inspector-section]")].map((s) => s.textContent);`,
    );
    expect(rows).toEqual(["CommonIDrTyperow"]);
    await screenshot(app.driver, "sketch-edit-two-editors");
  });

  it("changes a label through the inspector of the right editor only", async () => {
    await click(await pointOf(60, 60, "right"));
    await app.driver.executeScript(
      `const input = document.getElementById("right-dock").querySelector('[data-field="label"]');
       input.value = "Changed"; input.dispatchEvent(new Event("change"));`,
    );
    expect(await onEditor<string>('return ed.editor.findItem("a").label;', "right")).toBe("Changed");
    expect(await onEditor<string>('return ed.editor.findItem("a").label;', "left")).toBe("A");
  });

  it("toggles with Ctrl+K only the palette of the editor used last, and follows the active editor in the components panel", async () => {
    await click(await pointOf(450, 260, "right"));
    await withKey(Key.CONTROL, "k");
    const openStates = () =>
      app.driver.executeScript<boolean[]>(
        `return [...document.querySelectorAll("fendra-palette")].map((p) => p.hasAttribute("open"));`,
      );
    await waitFor(async () => (await openStates())[1], "the right palette to open");
    expect(await openStates()).toEqual([false, true]);
    await keys(Key.ESCAPE);
    await click(await pointOf(450, 260, "left"));
    expect(await openStates()).toEqual([false, false]);
    await onEditor('ed.editor.createComponent({ name: "only-left" });', "left");
    const listed = () =>
      app.driver.executeScript<string>(`return document.querySelector("fendra-components") && document.getElementById("left-dock").querySelectorAll("[data-fendra-panel=list]")[0].textContent;`);
    await waitFor(async () => (await listed()).includes("only-left"), "the components panel to list the left editor's component");
    await click(await pointOf(450, 260, "right"));
    await waitFor(async () => (await listed()).includes("No components yet."), "the components panel to follow the right editor");
  });
});

// Last: the driver leaves the secondary button pressed after a context menu, also across pages.
describe("one edit element", () => {
  beforeAll(async () => {
    await openSketchLab(app.driver, ONE_EDITOR);
  });

  beforeEach(() => resetEditor());

  it("drags two selected boxes as one undo step", async () => {
    await click(await pointOf(60, 60));
    await app.driver
      .actions()
      .keyDown(Key.SHIFT)
      .move({ ...(await pointOf(240, 60)), origin: Origin.VIEWPORT })
      .press()
      .release()
      .keyUp(Key.SHIFT)
      .perform();
    expect(await selection()).toEqual(["a", "b"]);
    await drag(await pointOf(70, 70), await pointOf(130, 100));
    expect(await itemXY("a")).toEqual([100, 70]);
    expect(await itemXY("b")).toEqual([280, 70]);
    await screenshot(app.driver, "sketch-edit-after-drag");
    await withKey(Key.CONTROL, "z");
    await waitFor(async () => (await itemXY("a"))[0] === 40, "undo to put the first box back");
    expect(await itemXY("b")).toEqual([220, 40]);
    expect(await onEditor<boolean>("return ed.editor.canUndo;")).toBe(false);
  });

  it("keeps the old selection while a Shift rubber band is drawn and replaces it at the end", async () => {
    await click(await pointOf(60, 60));
    expect(await selection()).toEqual(["a"]);
    let during: string[] = [];
    let bandShown = false;
    await drag(await pointOf(200, 20), await pointOf(260, 80), true, async () => {
      during = await selection();
      bandShown = await onEditor<boolean>('return !!ed.shadowRoot.querySelector("[part=rubber-band]");');
      await screenshot(app.driver, "sketch-edit-rubber-band");
    });
    expect(during).toEqual(["a"]);
    expect(bandShown).toBe(true);
    expect(await selection()).toEqual(["b"]);
    expect(await onEditor<boolean>('return !!ed.shadowRoot.querySelector("[part=rubber-band]");')).toBe(false);
  });

  it("moves with the arrow keys, by 10 with Shift, and deletes with Delete", async () => {
    await click(await pointOf(250, 60));
    await keys(Key.ARROW_RIGHT, Key.ARROW_RIGHT, Key.ARROW_DOWN);
    await withKey(Key.SHIFT, Key.ARROW_LEFT);
    expect(await itemXY("b")).toEqual([212, 41]);
    await screenshot(app.driver, "sketch-edit-keyboard");
    await keys(Key.DELETE);
    await waitFor(async () => (await onEditor<boolean>('return !ed.editor.findItem("b");')), "the box to be deleted");
    await withKey(Key.CONTROL, "z");
    await waitFor(async () => (await onEditor<boolean>('return !!ed.editor.findItem("b");')), "undo to bring the box back");
  });

  it("edits a label in place, on the deepest item under a double click", async () => {
    await app.driver.actions().move({ ...(await pointOf(60, 218)), origin: Origin.VIEWPORT }).doubleClick().perform();
    const open = await waitFor(
      () => onEditor<string | null>('const e = ed.shadowRoot.querySelector("[part=inline-edit]"); return e ? e.value : null;'),
      "the label editor to open",
    );
    expect(open).toBe("One");
    await withKey(Key.CONTROL, "a");
    await keys("First <b>", Key.ENTER);
    await waitFor(
      async () => (await onEditor<string>('return ed.editor.findItem("r1").label;')) === "First <b>",
      "the label to change",
    );
    expect(await onEditor<boolean>('return !ed.shadowRoot.querySelector("[part=inline-edit]");')).toBe(true);
    expect(await onEditor<string>("return ed.code;")).toContain('"First <b>"');
  });

  it("opens the context menu on the item under the pointer, and runs its items", async () => {
    const shownItems = () =>
      app.driver.executeScript<{ label: string; disabled: boolean }[]>(
        `const m = [...document.querySelectorAll(".fendra-context-menu")].find((x) => x.style.display !== "none");
         return m ? [...m.querySelectorAll("[role=menuitem]")].map((b) => ({ label: b.dataset.fendraMenuItem, disabled: b.disabled })) : [];`,
      );
    // The driver leaves the secondary button pressed after a context menu, so the left clicks of
    // this test come before its right clicks.
    await click(await pointOf(500, 350));
    await click(await pointOf(500, 350), Button.RIGHT);
    expect((await shownItems()).map((i) => i.disabled)).toEqual([true, true, true, true, true, true]);
    await keys(Key.ESCAPE);
    expect(await shownItems()).toEqual([]);

    await click(await pointOf(250, 60), Button.RIGHT);
    expect(await selection()).toEqual(["b"]);
    expect(await shownItems()).toEqual(
      ["Bring to Front", "Bring Forward", "Send Backward", "Send to Back", "Duplicate", "Delete"].map((label) => ({ label, disabled: false })),
    );
    expect(
      await app.driver.executeScript<string>(`return document.querySelector('.fendra-context-menu [data-fendra-menu-item="Bring to Front"]').textContent;`),
    ).toBe("Bring to FrontCtrl+Shift+]");
    await screenshot(app.driver, "sketch-edit-context-menu");
    await app.driver.executeScript(`document.querySelector('.fendra-context-menu [data-fendra-menu-item="Duplicate"]').click();`);
    const copy = await selection();
    expect(copy).toHaveLength(1);
    expect(await itemXY(copy[0])).toEqual([232, 52]);
    expect(await shownItems()).toEqual([]);
  });

  it("promotes a selection through the dialog, and shows a refused name in a message box", async () => {
    await onEditor('ed.editor.select(["a", "b"]);');
    const promote = async (name: string) => {
      await openMenuAt(60, 60);
      await app.driver.executeScript(`document.querySelector('.fendra-context-menu [data-fendra-menu-item="Make component from selection…"]').click();`);
      await waitFor(() => app.driver.executeScript<boolean>(`return !!document.querySelector("[data-fendra-dialog=promote]");`), "the promote dialog");
      await keys(name, Key.ENTER);
    };
    await promote("box");
    const message = await waitFor(
      () => app.driver.executeScript<string | null>(`const m = document.querySelector("[data-fendra-dialog=message] [role=alert]"); return m && m.textContent;`),
      "the message box",
    );
    expect(message).toBe('Component name "box" collides with a built-in element type');
    await screenshot(app.driver, "sketch-edit-promote-refused");
    await keys(Key.ENTER);
    await promote("pair");
    await waitFor(async () => (await selection()).join() === "pair0", "the new instance to be selected");
    expect(await onEditor<unknown>('const c = ed.editor.findItem("pair0"); return [c.x, c.y, c.w, c.h, ed.editor.doc.components.map((d) => d.name)];')).toEqual([
      40, 40, 300, 60, ["pair"],
    ]);
  });

  it("recreates the context menu when the element is connected again", async () => {
    await onEditor("const parent = ed.parentNode; ed.remove(); parent.append(ed);");
    await waitFor(() => onEditor<boolean>("return ed.isConnected && ed.editor.doc.pages[0].elements.length > 0;"), "the editor to reconnect");
    await openMenuAt(60, 60);
    const visible = await app.driver.executeScript<number>(
      `return [...document.querySelectorAll(".fendra-context-menu")].filter((x) => x.style.display !== "none").length;`,
    );
    expect(visible).toBe(1);
    expect(await app.driver.executeScript<number>(`return document.querySelectorAll(".fendra-context-menu").length;`)).toBe(1);
    await keys(Key.ESCAPE);
  });
});
