// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { defineFendraEdit, setActiveEditor, type FendraEdit } from "fendra/dom";
import { afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import SketchRail from "./SketchRail";

// The edit elements wait for the layout engine, which loads slowly on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

beforeAll(() => {
  // No canvas in this DOM: drawing is left out, everything else runs.
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
  window.matchMedia ??= ((query: string) =>
    ({ matches: false, media: query, addEventListener() {}, removeEventListener() {} }) as unknown as MediaQueryList) as typeof window.matchMedia;
  defineFendraEdit();
});

afterEach(() => {
  cleanup();
  document.body.replaceChildren();
  setActiveEditor(null);
});

/** Two sketch blocks' editors, as two blocks of a page being edited put them in the document. */
async function twoEditors(): Promise<[FendraEdit, FendraEdit]> {
  const host = document.createElement("div");
  host.innerHTML = `<fendra-edit id="block-1" code='element box#first 0 0 10 10 "One"'></fendra-edit>
    <fendra-edit id="block-2" code='component tile\n  element box 0 0 5 5 ""\nend\nelement button#second 0 0 10 10 "Two"'></fendra-edit>`;
  document.body.append(host);
  const edits = [...host.querySelectorAll<FendraEdit>("fendra-edit")] as [FendraEdit, FendraEdit];
  await waitFor(() => expect(edits.every((e) => e.editor.doc.pages[0].elements.length > 0)).toBe(true), { timeout: 10_000 });
  return edits;
}

const area = (tab: string, editorId: string) => document.getElementById(`fendra-rail-${tab}-${editorId}`);
const panelText = (tab: string, editorId: string) => area(tab, editorId)?.querySelector("[data-fendra-panel=body]")?.textContent ?? "";

describe("the sketch rail", () => {
  it("draws the selected item's fields, the palette and the components of its editor inside its own tabs", async () => {
    const [first] = await twoEditors();
    render(<SketchRail editorId="block-1" onClose={() => {}} />);
    // The panels load on demand; on a machine busy with the rest of the suite that takes a while.
    await waitFor(() => expect(panelText("inspector", "block-1")).toBe("Nothing selected."), { timeout: 10_000 });
    act(() => first.editor.select(["first"]));
    expect(panelText("inspector", "block-1")).toContain("first");
    expect(area("palette", "block-1")!.querySelectorAll("[data-element-type]")).toHaveLength(83);
    expect(panelText("components", "block-1")).toContain("No components yet.");
    // Every frame sits in the rail, none in the document body out of sight.
    const frames = [...document.querySelectorAll("[data-fendra-panel=root]")];
    expect(frames.map((f) => f.parentElement?.id)).toEqual(["inspector", "palette", "components"].map((t) => `fendra-rail-${t}-block-1`));
  });

  it("follows another block once that one is edited, and leaves no frame behind", async () => {
    const [first, second] = await twoEditors();
    const rail = render(<SketchRail editorId="block-1" onClose={() => {}} />);
    // The panels load on demand; on a machine busy with the rest of the suite that takes a while.
    await waitFor(() => expect(panelText("inspector", "block-1")).toBe("Nothing selected."), { timeout: 10_000 });
    act(() => second.editor.select(["second"]));
    rail.rerender(<SketchRail editorId="block-2" onClose={() => {}} />);
    await waitFor(() => expect(panelText("inspector", "block-2")).toContain("second"), { timeout: 10_000 });
    expect(panelText("components", "block-2")).toContain("tile");
    expect(document.querySelectorAll("[data-fendra-panel=root]")).toHaveLength(3);
    // The first block's selection no longer reaches the rail.
    act(() => first.editor.select(["first"]));
    expect(panelText("inspector", "block-2")).toContain("second");
  });

  it("stays with the editor it names while another becomes the active editor", async () => {
    const [, second] = await twoEditors();
    render(<SketchRail editorId="block-1" onClose={() => {}} />);
    await waitFor(() => expect(panelText("components", "block-1")).toContain("No components yet."), { timeout: 10_000 });
    act(() => setActiveEditor(second));
    expect(panelText("components", "block-1")).toContain("No components yet.");
    expect(panelText("components", "block-1")).not.toContain("tile");
  });
});
