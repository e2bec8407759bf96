// @vitest-environment jsdom
import { act, createElement } from "react";
import { createRoot } from "react-dom/client";
import { afterEach, beforeAll, expect, it, vi } from "vitest";
import type { FendraEdit } from "../dom/edit/index";
import { FendraEditor } from "./elements";

// The elements wait for the layout engine, which loads slowly on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

beforeAll(() => {
  // No canvas in this DOM: drawing is left out, everything else runs.
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
  (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
});

afterEach(() => document.body.replaceChildren());

it("binds its panels to the editor by an id made of safe characters, and reports edits", async () => {
  const host = document.createElement("div");
  document.body.append(host);
  const changes: string[] = [];
  const root = createRoot(host);
  await act(async () => {
    root.render(createElement(FendraEditor, { code: 'element box#a 0 0 10 10 ""', onChange: (c: string) => changes.push(c), components: true }));
  });
  const edit = host.querySelector("fendra-edit") as FendraEdit;
  expect(edit.id).toMatch(/^fendra-[A-Za-z0-9_-]+$/);
  const panels = ["fendra-palette", "fendra-inspector", "fendra-components"].map((t) => host.querySelector(t));
  expect(panels.map((p) => p?.getAttribute("for"))).toEqual([edit.id, edit.id, edit.id]);
  expect(host.querySelector("fendra-inspector")?.hasAttribute("auto")).toBe(true);
  for (let i = 0; i < 1000 && edit.editor.doc.pages[0].elements.length === 0; i++) await new Promise((r) => setTimeout(r, 10));
  edit.editor.move(["a"], 5, 0);
  expect(changes).toHaveLength(1);
  expect(changes[0]).toContain("element box#a 5 0 10 10");
  act(() => root.unmount());
});
