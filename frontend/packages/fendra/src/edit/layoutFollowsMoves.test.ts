import { beforeAll, describe, expect, it } from "vitest";
import { applyFlexLayout, initYoga, isYogaReady } from "../layout/index";
import { parseSketch } from "../parse/parseSketch";
import type { SketchDoc, SketchItem } from "../model/types";
import { SketchEditor } from "./SketchEditor";
import { walkDeep } from "./items";

const layout = { isReady: isYogaReady, apply: (doc: SketchDoc) => void applyFlexLayout(doc) };

beforeAll(() => initYoga());

/** Every item's id with its laid-out box, in tree order. */
function boxes(items: readonly SketchItem[]): [string, unknown][] {
  return [...walkDeep(items)].flatMap((i) => (i.kind === "slot" ? [] : [[i.id, i.computed ?? null] as [string, unknown]]));
}

describe("a drag step skips the layout pass", () => {
  const fence = "`".repeat(3);
  const text = [
    `${fence}fendra`,
    "component pill direction=row gap=4 padding=2",
    '  element badge 0 0 40 20 "a"',
    '  element badge 0 0 40 20 "b"',
    "end",
    "component plain",
    "  row 10 10 auto auto gap=5",
    '    element button 0 0 50 30 "x"',
    "  end",
    "end",
    fence,
    "",
    `${fence}fendra`,
    "row#r 100 50 auto auto gap=10",
    '  element button#b1 0 0 80 36 "One"',
    '  element card#c 0 0 120 90 "":',
    '    element button#inner 4 4 40 20 "In"',
    "  end",
    "end",
    'element pill#p 300 300 auto auto ""',
    'element plain#q 20 400 auto auto ""',
    fence,
  ].join("\n");

  it("leaves every box where a fresh layout of the moved text puts it", () => {
    const editor = new SketchEditor({ code: text, layout });
    editor.move(["r", "p", "q"], 37, -11, { commit: false });
    editor.move(["r", "p", "q"], 5, 3, { commit: false });
    const fresh = parseSketch(editor.code);
    applyFlexLayout(fresh);
    expect(boxes(editor.doc.pages[0].elements)).toEqual(boxes(fresh.pages[0].elements));
  });
});
