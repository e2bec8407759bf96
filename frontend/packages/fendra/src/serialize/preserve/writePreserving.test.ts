import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { SketchEditor } from "../../edit/SketchEditor";
import type { SketchDoc, SketchItem } from "../../model/types";
import { parseSketch } from "../../parse/parseSketch";
import { shouldParseRaw } from "../../parse/rawRule";

// Sketch texts as people write them: comments, blank lines, `text` statements, unnamed items,
// numbers spelled their own way, CRLF line ends, prose around fences.
const COMMENTED = [
  "# Sign-in screen",
  'element navbar 0 0 400 44 "Brand"   items="Home|Docs"',
  "",
  "# the form",
  'text 20 60 "Sign in" fontSize=18',
  'element input 20 90 0x100 36 ""',
  'element input 20 134 256 36 "Password"',
  "row 20 180 auto auto gap=8",
  "  # buttons side by side",
  '  element button 0 0 100 36 "Cancel"',
  '  element primary-button#go 0 0 120 36 "Go"',
  "end",
  "arrow p0e3 go",
  "# end of sketch",
  "",
].join("\n");

const FENCED = [
  "Some prose before.",
  "",
  "```fendra",
  "component tile(title)",
  "  # a frame",
  '  element box 0 0 200 100 "${title}"',
  "end",
  "```",
  "",
  "```fendra:Login Page",
  "# calls the tile",
  'element tile 10 10 auto auto "" title=Hello',
  'element label 10 130 200 24 "Below"',
  "```",
  "",
].join("\n");

const PLAIN = ["--- First", 'element box 0 0 10 10 "a"', "", "--- Second", "# only a comment", 'text 0 0 "b"', ""].join("\n");

const CRLF = COMMENTED.replace(/\n/g, "\r\n");

/** The document without what layout and expansion add, to compare with a fresh read. */
function shape(doc: SketchDoc): unknown {
  return JSON.parse(JSON.stringify(doc, (key, value) => (key === "computed" || key === "expanded" ? undefined : value)));
}

const editorOf = (code: string) => new SketchEditor({ code });

describe("the text of an edited sketch", () => {
  it.each([
    ["a commented sketch", COMMENTED],
    ["fences with prose and a component", FENCED],
    ["plain pages", PLAIN],
    ["CRLF line ends", CRLF],
  ])("is the text as given while nothing was edited: %s", (_name, text) => {
    expect(editorOf(text).code).toBe(text);
  });

  it.each<[string, string, (e: SketchEditor) => void, string]>([
    [
      "a moved item changes only its own line",
      COMMENTED,
      (e) => e.move(["p0e4"], 4, 0),
      COMMENTED.replace('element input 20 134 256 36 "Password"', 'element input 24 134 256 36 "Password"'),
    ],
    [
      "a changed `text` statement stays a text statement",
      COMMENTED,
      (e) => e.setLabel("p0e2", "Log in"),
      COMMENTED.replace('text 20 60 "Sign in" fontSize=18', 'text 20 60 "Log in" fontSize=18'),
    ],
    [
      "a changed child leaves its row's lines and comment alone",
      COMMENTED,
      (e) => e.setLabel("p0e6", "Back"),
      COMMENTED.replace('"Cancel"', '"Back"'),
    ],
    [
      "a removed item leaves, the unnamed ones after it stay unnamed, and the arrow follows its target",
      COMMENTED,
      (e) => e.removeItems(["p0e1"]),
      COMMENTED.replace('element navbar 0 0 400 44 "Brand"   items="Home|Docs"\n', "").replace("arrow p0e3 go", "arrow p0e2 go"),
    ],
    [
      "a new element goes after the last item, before the closing comment, unnamed",
      COMMENTED,
      (e) => e.addElement("badge", 5, 5, { w: 60, h: 22, label: "New" }),
      COMMENTED.replace("end\narrow", 'end\nelement badge 5 5 60 22 "New"\narrow'),
    ],
    [
      "a page's fresh lines take the text's CRLF line ends",
      CRLF,
      (e) => e.setAttr("go", "tone", "dark"),
      CRLF.replace('primary-button#go 0 0 120 36 "Go"', 'primary-button#go 0 0 120 36 "Go" tone=dark'),
    ],
    [
      "an edit in a fenced page keeps the prose, the other fence and the page's name",
      FENCED,
      (e) => e.setLabel("p0e2", "Under"),
      FENCED.replace('"Below"', '"Under"'),
    ],
  ])("%s", (_name, text, edit, expected) => {
    const editor = editorOf(text);
    edit(editor);
    expect(editor.code).toBe(expected);
  });

  it("puts a component made from a selection into the sketch's own fence, where the next read finds it", () => {
    const text = "```fendra\n# two boxes\nelement box 40 40 100 50 \"\"\nelement box#b 200 60 80 30 \"\"\n```";
    const editor = editorOf(text);
    editor.promoteToComponent({ ids: ["p0e1", "b"], name: "pair" });
    expect(editor.code).toBe(
      "```fendra\ncomponent pair\n  element box 0 0 100 50 \"\"\n  element box#b 160 20 80 30 \"\"\nend\n\n# two boxes\nelement pair#pair0 40 40 240 50 \"\"\n```",
    );
    // A body with its components reads back, raw as a sketch block's body is read.
    const body = editor.code.split("\n").slice(1, -1).join("\n");
    expect(parseSketch(body, { raw: shouldParseRaw(body) }).pages[0].elements).toMatchObject([{ kind: "component-instance", componentName: "pair" }]);
  });
});

// A component made in the sketch editor and deleted again, renamed, or deleted with its calls:
// only the lines of that component and of its calls change.
describe("component edits", () => {
  const TWO_PAGES = '```fendra:One\nelement box#a 10 10 100 50 "A"\n```\n\n```fendra:Two\n# the second\nelement box#b 10 10 100 50 "B"\n```\n';

  it.each([
    ["two fenced pages, the second shown", TWO_PAGES, "Two"],
    ["one fenced page", '```fendra:One\nelement box#a 10 10 100 50 "A"\n```', undefined],
    ["plain pages with CRLF line ends", '--- One\r\nelement box#a 10 10 100 50 "A"\r\n\r\n--- Two\r\nelement box#b 0 0 10 10 "B"\r\n', "Two"],
    ["a bare body that starts with a blank line", '\nelement box#a 10 10 100 50 "A"\n', undefined],
    ["definitions in a fence of their own", FENCED, undefined],
  ])("made and deleted again, %s, the text is as it was", (_name, text, page) => {
    const editor = new SketchEditor({ code: text, page });
    editor.createComponent({ name: "signup" });
    expect(editor.code).not.toBe(text);
    editor.deleteComponent("signup");
    expect(editor.code).toBe(text);
  });

  it("a component made while the second page is shown goes at the top of that page's fence", () => {
    const editor = new SketchEditor({ code: TWO_PAGES, page: "Two" });
    editor.createComponent({ name: "tile" });
    expect(editor.code).toBe(
      TWO_PAGES.replace("```fendra:Two\n", '```fendra:Two\ncomponent tile\n  element box#c0 0 0 200 100 ""\nend\n\n'),
    );
  });

  const CALLS = [
    "```fendra",
    "component tile(title)",
    '  element box   0 0 200 100 "${title}"',
    "end",
    "",
    "component pair",
    '  element tile 0 0 auto auto ""   title=One',
    "end",
    "```",
    "",
    "```fendra:Login Page",
    '# calls the tile',
    'element tile 10 10 auto auto "" title=Hello',
    'element tile#t2   20 0x14 200 120 ""',
    'element pair 0 300 auto auto ""',
    "```",
    "",
  ].join("\r\n");

  it("a rename changes only the name, in the header and in every call, and renamed back the text is as it was", () => {
    const editor = new SketchEditor({ code: CALLS });
    editor.renameComponent("tile", "pane");
    expect(editor.code).toBe(CALLS.replace("component tile(", "component pane(").replaceAll("element tile", "element pane"));
    editor.renameComponent("pane", "tile");
    expect(editor.code).toBe(CALLS);
  });

  it("deleted with its calls, a component's lines and its calls' lines go, and nothing else", () => {
    const editor = new SketchEditor({ code: CALLS });
    editor.deleteComponent("pair", { deleteInstances: true });
    expect(editor.code).toBe(CALLS.replace('\r\ncomponent pair\r\n  element tile 0 0 auto auto ""   title=One\r\nend\r\n', "").replace('element pair 0 300 auto auto ""\r\n', ""));
  });
});

describe("edits then undone", () => {
  const items = (doc: SketchDoc): SketchItem[] => doc.pages[0].elements;
  const ids = (editor: SketchEditor): string[] => items(editor.doc).flatMap((i) => (i.kind === "slot" ? [] : [i.id]));
  type Step = (e: SketchEditor, pick: (n: number) => string) => void;
  const step = fc.oneof(
    fc.record({ n: fc.nat(20), dx: fc.integer({ min: -30, max: 30 }) }).map(({ n, dx }): Step => (e, pick) => e.move([pick(n)], dx, 3)),
    fc.nat(20).map((n): Step => (e, pick) => e.setLabel(pick(n), `label ${n}`)),
    fc.nat(20).map((n): Step => (e, pick) => e.removeItems([pick(n)])),
    fc.nat(20).map((n): Step => (e, pick) => void e.duplicateItems([pick(n)])),
    fc.nat(20).map((n): Step => (e, pick) => e.bringToFront([pick(n)])),
    fc.constant<Step>((e) => void e.addElement("chip", 10, 10, { w: 90, h: 26, label: "Chip" })),
  );

  it("always read back as the document edited, and undoing every edit gives back the text byte for byte", () => {
    fc.assert(
      fc.property(fc.constantFrom(COMMENTED, CRLF, FENCED), fc.array(step, { minLength: 1, maxLength: 8 }), (text, steps) => {
        const editor = editorOf(text);
        let edits = 0;
        for (const s of steps) {
          const before = editor.code;
          s(editor, (n) => ids(editor)[n % Math.max(1, ids(editor).length)] ?? "none");
          if (editor.code !== before) edits++;
          expect(shape(parseSketch(editor.code, { raw: shouldParseRaw(editor.code) }))).toEqual(shape(editor.doc));
        }
        for (let i = 0; i < edits; i++) editor.undo();
        expect(editor.code).toBe(text);
      }),
      { numRuns: 150 },
    );
  }, 60_000);
});
