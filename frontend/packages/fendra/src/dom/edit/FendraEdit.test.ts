// @vitest-environment jsdom
import { beforeAll, expect, it, vi } from "vitest";
import { defineFendraEdit, type FendraEdit } from "./index";

// The elements wait for the layout engine, which loads slowly on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

beforeAll(() => {
  // No canvas in this DOM: drawing is left out, everything else runs.
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
  defineFendraEdit();
});

it("tells the host of new text only: an item clicked without moving raises no change", async () => {
  const edit = document.createElement("fendra-edit") as FendraEdit;
  edit.setAttribute("code", 'element box#a 0 0 10 10 ""');
  const heard: string[] = [];
  edit.addEventListener("change", (e) => heard.push((e as CustomEvent<{ code: string }>).detail.code));
  document.body.append(edit);
  for (let i = 0; i < 1000 && edit.editor.doc.pages[0].elements.length === 0; i++) await new Promise((r) => setTimeout(r, 10));
  edit.editor.beginTransaction();
  edit.editor.commitTransaction();
  expect(heard).toEqual([]);
  edit.editor.beginTransaction();
  edit.editor.move(["a"], 3, 0, { commit: false });
  edit.editor.commitTransaction();
  expect(heard).toHaveLength(1);
  expect(heard[0]).toContain("element box#a 3 0 10 10");
  // The host writing back what it heard replaces nothing: the history stays.
  edit.setAttribute("code", heard[0]);
  expect(edit.editor.canUndo).toBe(true);
  edit.remove();
});
