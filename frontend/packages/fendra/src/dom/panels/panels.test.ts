// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { defineFendraEdit, type FendraEdit } from "../edit/index";
import { setActiveEditor } from "../edit/activeEditor";
import { defineFendraComponents, defineFendraInspector, defineFendraPalette, HINT_DISMISSED_KEY } from "./index";
import type { FendraPalette } from "./FendraPalette";

// The elements wait for the layout engine, which loads slowly on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

beforeAll(() => {
  // No canvas in this DOM: drawing is left out, everything else runs.
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
  defineFendraEdit();
  defineFendraPalette();
  defineFendraInspector();
  defineFendraComponents();
});

afterEach(() => {
  document.body.replaceChildren();
  setActiveEditor(null);
  sessionStorage.clear();
});

async function page(html: string): Promise<FendraEdit[]> {
  document.body.innerHTML = html;
  const edits = [...document.querySelectorAll<FendraEdit>("fendra-edit")];
  await until(() => edits.every((e) => e.editor.doc.pages[0].elements.length > 0));
  return edits;
}

async function until(condition: () => boolean, ms = 10_000): Promise<void> {
  const end = Date.now() + ms;
  while (!condition()) {
    if (Date.now() > end) throw new Error("condition not met in time");
    await new Promise((r) => setTimeout(r, 10));
  }
}

const bodyOf = (dock: string) => document.getElementById(dock)!.querySelector<HTMLElement>("[data-fendra-panel=body]")!;
const sketch = (code: string, id = "ed") => `<fendra-edit id="${id}" code='${code}'></fendra-edit>`;

describe("inspector", () => {
  it("shows what is selected: nothing, a count, a row's id and kind", async () => {
    const [ed] = await page(`${sketch('element box#a 0 0 10 10 ""\nelement box#b 0 0 10 10 ""\nrow#r 0 50 auto auto\nend')}<div id="dock"></div><fendra-inspector for="ed" dock mount="dock"></fendra-inspector>`);
    await until(() => bodyOf("dock").textContent === "Nothing selected.");
    ed.editor.select(["a", "b"]);
    expect(bodyOf("dock").textContent).toBe("2 items selected.");
    ed.editor.select(["r"]);
    const sections = [...bodyOf("dock").querySelectorAll("[data-fendra-panel=inspector-section]")].map((s) => s.textContent);
    expect(sections).toEqual(["CommonIDrTyperow"]);
  });

  it.each([
    ["clearing removes the attribute", "", undefined],
    ["digits store a number", "12", 12],
    ["other text stays text", "12px", "12px"],
  ])("other attrs: %s", async (_name, typed, stored) => {
    const [ed] = await page(`${sketch('element box#a 0 0 10 10 "" tone=blue')}<div id="dock"></div><fendra-inspector for="ed" dock mount="dock"></fendra-inspector>`);
    ed.editor.select(["a"]);
    const field = bodyOf("dock").querySelector<HTMLInputElement>('[data-field="attr:tone"]')!;
    field.value = typed;
    field.dispatchEvent(new Event("change"));
    expect((ed.editor.findItem("a") as { attrs: Record<string, unknown> }).attrs.tone).toBe(stored);
  });

  it("shows sketch text as text, never as markup", async () => {
    const [ed] = await page(`${sketch('element box#a 0 0 10 10 "<img src=x onerror=alert(1)>" note=x')}<div id="dock"></div><fendra-inspector for="ed" dock mount="dock"></fendra-inspector>`);
    ed.editor.select(["a"]);
    expect(bodyOf("dock").querySelector("img")).toBeNull();
    expect(bodyOf("dock").querySelector<HTMLInputElement>('[data-field="label"]')!.value).toBe("<img src=x onerror=alert(1)>");
  });

  it("waits for the editor its for attribute names, not another one", async () => {
    document.body.innerHTML = `${sketch('element box#a 0 0 10 10 ""', "first")}<div id="dock"></div><fendra-inspector for="later" dock mount="dock"></fendra-inspector>`;
    // Long enough for a few rounds of retries, during which nothing may be bound.
    await new Promise((r) => setTimeout(r, 150));
    expect(bodyOf("dock").textContent).toBe("");
    const later = document.createElement("fendra-edit") as FendraEdit;
    later.id = "later";
    later.setAttribute("code", 'element box#z 0 0 10 10 ""');
    document.body.append(later);
    await until(() => later.editor.doc.pages[0].elements.length > 0);
    later.editor.select(["z"]);
    await until(() => bodyOf("dock").textContent!.includes("ID"));
    expect(bodyOf("dock").textContent).toContain("z");
  });
});

describe("components panel", () => {
  it("disables Find for an unused component and deletes it without asking", async () => {
    const fence = "`".repeat(3);
    const code = `${fence}fendra\ncomponent tile\n  element box 0 0 1 1 ""\nend\n${fence}\n\n${fence}fendra\nelement box#a 0 0 1 1 ""\n${fence}`;
    await page(`${sketch(code)}<div id="dock"></div><fendra-components for="ed" dock mount="dock"></fendra-components>`);
    await until(() => bodyOf("dock").querySelector('[data-component="tile"]') !== null);
    const entry = bodyOf("dock").querySelector('[data-component="tile"]')!;
    const buttons = [...entry.querySelectorAll("button")];
    expect(buttons.map((b) => [b.textContent, b.disabled])).toEqual([
      ["Instantiate", false],
      ["Edit", false],
      ["Find", true],
      ["Delete", false],
    ]);
    expect(entry.textContent).toContain("unused");
    buttons[3].click();
    await until(() => bodyOf("dock").textContent!.includes("No components yet."));
    expect(document.querySelector("[data-fendra-dialog]")).toBeNull();
  });
});

describe("components panel form", () => {
  it("creates a component from the form and shows the edit-mode chip until Done", async () => {
    const [ed] = await page(`${sketch('element box#a 0 0 10 10 ""')}<div id="dock"></div><fendra-components for="ed" dock mount="dock"></fendra-components>`);
    await until(() => bodyOf("dock").textContent!.includes("No components yet."));
    const buttons = () => [...bodyOf("dock").querySelectorAll("button")];
    buttons().find((b) => b.textContent === "+ New")!.click();
    const [name, params] = [...bodyOf("dock").querySelectorAll<HTMLInputElement>("[data-fendra-panel=new-component] input")];
    name.value = " card-row ";
    params.value = "title, , sub";
    bodyOf("dock").querySelector("form")!.requestSubmit();
    expect(ed.editor.doc.components.map((c) => [c.name, c.params])).toEqual([["card-row", ["title", "sub"]]]);
    const chip = bodyOf("dock").querySelector<HTMLElement>("[data-fendra-panel=edit-mode-chip]")!;
    expect([chip.style.display, chip.textContent]).toEqual(["flex", "Editing: card-rowDone"]);
    buttons().find((b) => b.textContent === "Done")!.click();
    expect(ed.editor.editingComponent).toBeUndefined();
    expect(chip.style.display).toBe("none");
  });
});

describe("palette", () => {
  it("lists the chart types for chart and the no-match text for zz", async () => {
    await page(`${sketch('element box#a 0 0 10 10 ""')}<div id="dock"></div><fendra-palette for="ed" dock mount="dock"></fendra-palette>`);
    const search = bodyOf("dock").querySelector<HTMLInputElement>("[data-fendra-panel=search]")!;
    search.value = "chart";
    search.dispatchEvent(new Event("input"));
    const types = [...bodyOf("dock").querySelectorAll<HTMLElement>("[data-element-type]")].map((b) => b.dataset.elementType);
    expect(types).toEqual(["chart-bar", "chart-line", "chart-donut", "chart-area", "chart-sparkline"]);
    search.value = "zz";
    search.dispatchEvent(new Event("input"));
    expect(bodyOf("dock").querySelector("[data-fendra-panel=list]")!.textContent).toBe('No matches for "zz".');
  });

  it("inserts at a canvas point with the catalogue size and label", async () => {
    const [ed] = await page(`${sketch('element box#a 0 0 10 10 ""')}<fendra-palette for="ed"></fendra-palette>`);
    const palette = document.querySelector("fendra-palette") as FendraPalette;
    const id = palette.insertAt("primary-button", 100, 100)!;
    expect(ed.editor.findItem(id)).toMatchObject({ type: "primary-button", x: 30, y: 82, w: 140, h: 36, label: "Submit" });
    expect([...ed.editor.selection]).toEqual([id]);
  });

  it("shows its hint once per session", async () => {
    const [ed] = await page(`${sketch('element box#a 0 0 10 10 ""')}<fendra-palette for="ed"></fendra-palette>`);
    const pill = () => document.querySelector("[data-fendra-panel=toast]");
    ed.canvas.dispatchEvent(new FocusEvent("focusin", { bubbles: true, composed: true }));
    expect(pill()?.textContent).toBe("Press Ctrl K to add elements");
    (pill() as HTMLElement).click();
    expect(sessionStorage.getItem(HINT_DISMISSED_KEY)).toBe("1");
    document.body.replaceChildren();
    const [again] = await page(`${sketch('element box#a 0 0 10 10 ""')}<fendra-palette for="ed"></fendra-palette>`);
    again.canvas.dispatchEvent(new FocusEvent("focusin", { bubbles: true, composed: true }));
    expect(pill()).toBeNull();
  });
});
