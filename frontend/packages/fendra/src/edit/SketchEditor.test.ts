import { describe, expect, it, vi } from "vitest";
import { parseSketch } from "../parse/parseSketch";
import type { ComponentInstance, SketchDoc, SketchElement } from "../model/types";
import { SketchEditor, type SketchEditorOptions } from "./SketchEditor";
import { ComponentMutationError } from "./componentErrors";
import { EditSession } from "./editSession";
import type { SketchEditorEvent, SketchEditorEvents } from "./events";

/** An editor with every event it raised recorded in order. */
function editorOf(code: string, options: SketchEditorOptions = {}) {
  const editor = new SketchEditor({ code, ...options });
  const events: { name: SketchEditorEvent; payload: SketchEditorEvents[SketchEditorEvent] }[] = [];
  for (const name of ["select", "page", "change", "error"] as const) {
    editor.on(name, (payload) => events.push({ name, payload }));
  }
  const errors = () => events.filter((e) => e.name === "error").map((e) => (e.payload as { message: string }).message);
  const changes = () => events.filter((e) => e.name === "change").length;
  return { editor, events, errors, changes };
}

const el = (editor: SketchEditor, id: string) => editor.findItem(id) as SketchElement;
const topIds = (editor: SketchEditor) => editor.currentPage.elements.map((i) => (i.kind === "slot" ? "slot" : i.id));

const TWO_BOXES = `element box#a 40 40 100 50 ""
element box#b 200 60 80 30 ""`;

describe("moving and resizing", () => {
  it("moves top-level items, rounds and clamps at 0, and refuses nested ones by name", () => {
    const { editor, errors } = editorOf(`${TWO_BOXES}
row#r 0 200 auto auto
  element button#inner 0 0 80 36 "In"
end`);
    editor.move(["a", "b", "inner"], -50.4, 10.6);
    expect([el(editor, "a").x, el(editor, "a").y]).toEqual([0, 51]);
    expect([el(editor, "b").x, el(editor, "b").y]).toEqual([150, 71]);
    expect(el(editor, "inner").x).toBe(0);
    expect(errors()).toEqual(["Cannot move nested item inner"]);
  });

  it("moves a component call together with its expansion", () => {
    const { editor } = editorOf("```fendra\ncomponent tile2\n  element box#frame 10 10 100 50 \"x\"\nend\n```\n\n```fendra:Main\nelement tile2#c1 100 100 auto auto \"\"\n```");
    editor.move(["c1"], 30, 5);
    const call = editor.findItem("c1") as ComponentInstance;
    const frame = call.expanded[0] as SketchElement;
    expect([frame.x, frame.y]).toEqual([140, 115]);
    // The same place a fresh read of the text gives.
    const reread = parseSketch(editor.code).pages[0].elements[0] as ComponentInstance;
    expect((reread.expanded[0] as SketchElement).x).toBe(140);
  });

  it.each([
    ["east grows the width", "e", 30, 0, { x: 100, y: 100, w: 130, h: 50 }],
    ["west moves the left side", "w", 20, 0, { x: 120, y: 100, w: 80, h: 50 }],
    ["west that would leave 10 px changes nothing that way", "w", 90, 0, { x: 100, y: 100, w: 100, h: 50 }],
    ["south-east both ways", "se", 5.6, -10, { x: 100, y: 100, w: 106, h: 40 }],
    ["north past the top edge clamps y at 0", "n", 0, -150, { x: 100, y: 0, w: 100, h: 200 }],
  ] as const)("resize: %s", (_name, edge, dx, dy, expected) => {
    const { editor } = editorOf(`element box#a 100 100 100 50 ""`);
    editor.resize("a", edge, dx, dy, { x: 100, y: 100, w: 100, h: 50 });
    const a = el(editor, "a");
    expect({ x: a.x, y: a.y, w: a.w, h: a.h }).toEqual(expected);
  });

  it("keeps an auto width of a row and refuses nested items", () => {
    const { editor, errors } = editorOf(`row#r 0 0 auto 40
  element box#in 0 0 10 10 ""
end`);
    editor.resize("r", "se", 50, 50, { x: 0, y: 0, w: 10, h: 40 });
    const r = editor.findItem("r");
    expect([r?.w, r?.h]).toEqual(["auto", 90]);
    editor.resize("in", "e", 5, 0, { x: 0, y: 0, w: 10, h: 10 });
    expect(errors()).toEqual(["Cannot resize nested item in"]);
  });
});

describe("undo history", () => {
  it("folds a drag into one step that undo puts back with a change event", () => {
    const { editor, events } = editorOf(TWO_BOXES);
    editor.select(["a", "b"]);
    editor.beginTransaction();
    for (let i = 0; i < 30; i++) editor.move(["a", "b"], 1, 0, { commit: false });
    editor.commitTransaction();
    expect(el(editor, "a").x).toBe(70);
    expect(events.filter((e) => e.name === "change")).toHaveLength(1);
    editor.undo();
    expect([el(editor, "a").x, el(editor, "b").x]).toEqual([40, 200]);
    expect(editor.canUndo).toBe(false);
    const last = events[events.length - 1];
    expect(last.name).toBe("change");
    expect((last.payload as { code: string }).code).toBe(editor.code);
    editor.redo();
    expect(el(editor, "a").x).toBe(70);
  });

  it("serialises once per gesture, not on every pointer move", () => {
    const { editor } = editorOf(TWO_BOXES);
    // The text is written where the editor's session gives it out, whichever part asks.
    const reads = vi.spyOn(EditSession.prototype, "code", "get");
    try {
      editor.beginTransaction();
      for (let i = 0; i < 50; i++) editor.move(["a"], 1, 1, { commit: false });
      const duringDrag = reads.mock.calls.length;
      editor.commitTransaction();
      expect(duringDrag).toBe(1);
    } finally {
      reads.mockRestore();
    }
  });

  it("keeps only as many steps as the limit", () => {
    const { editor } = editorOf(`element box#a 0 0 10 10 ""`, { historyLimit: 2 });
    for (let i = 0; i < 4; i++) editor.move(["a"], 10, 0);
    editor.undo();
    editor.undo();
    editor.undo();
    expect(el(editor, "a").x).toBe(20);
    expect(editor.canUndo).toBe(false);
  });

  it("records nothing for an operation that changes nothing, and a new edit empties redo", () => {
    const { editor, changes } = editorOf(TWO_BOXES);
    editor.bringForward(["b"]);
    expect([editor.canUndo, changes()]).toEqual([false, 0]);
    editor.move(["a"], 5, 0);
    editor.undo();
    expect(editor.canRedo).toBe(true);
    editor.move(["b"], 5, 0);
    expect(editor.canRedo).toBe(false);
  });

  it("setCode replaces the document, clears history and selection, and keeps the text as given", () => {
    const { editor, events } = editorOf(TWO_BOXES);
    editor.move(["a"], 1, 1);
    editor.select(["a"]);
    const before = events.length;
    editor.setCode(`element box 0 0 10 10 "x"`);
    expect(events.length).toBe(before);
    expect(editor.canUndo).toBe(false);
    expect(editor.selection.size).toBe(0);
    expect(editor.code).toBe(`element box 0 0 10 10 "x"`);
    expect(() => editor.setCode(`element nosuch 0 0 1 1 ""`)).toThrow(/Unknown element type/);
    expect(editor.doc.pages[0].elements).toHaveLength(1);
  });
});

describe("selection", () => {
  it.each([
    ["replace with the same set is no change", "replace", ["a"], ["a"], 0],
    ["replace with another set", "replace", ["b"], ["b"], 1],
    ["add only what is missing", "add", ["a"], ["a"], 0],
    ["add a new id", "add", ["b"], ["a", "b"], 1],
    ["toggle flips each id", "toggle", ["a", "b"], ["b"], 1],
  ] as const)("%s", (_name, how, ids, expected, selectEvents) => {
    const { editor, events } = editorOf(TWO_BOXES);
    editor.select(["a"]);
    events.length = 0;
    editor.select(ids, how);
    expect([...editor.selection]).toEqual(expected);
    expect(events.filter((e) => e.name === "select")).toHaveLength(selectEvents);
  });

  it("hit tests: top item, deepest item, handles, rubber band", () => {
    const { editor } = editorOf(`element box#under 0 0 300 300 ""
element card#top 50 50 200 100 "":
  element button#btn 10 10 80 30 "Go"
end`);
    expect(editor.hitTestTop(60, 60)?.id).toBe("top");
    expect(editor.hitTestTop(290, 290)?.id).toBe("under");
    expect(editor.hitTestLeaf(65, 65)?.id).toBe("btn");
    expect(editor.hitTestTop(301, 0)).toBeUndefined();
    editor.select(["top"]);
    expect(editor.hitHandle(250, 150)).toEqual({ edge: "se" });
    expect(editor.hitHandle(150, 47)).toEqual({ edge: "n" });
    expect(editor.hitHandle(150, 100)).toBeUndefined();
    expect(editor.itemsInRect({ x: 240, y: 140, w: -20, h: -20 })).toEqual(["under", "top"]);
    expect(editor.itemsInRect({ x: 301, y: 301, w: 5, h: 5 })).toEqual([]);
  });
});

describe("content operations", () => {
  it("adds unnamed elements under the id their place in the text gives them, and refuses unknown types", () => {
    const { editor, errors } = editorOf(`element box#p0e0 0 0 10 10 ""
row 0 0 auto auto
  element box#p0e1 0 0 10 10 ""
end`);
    // The fourth statement of the page.
    expect(editor.addElement("button", 10.4, -3, { label: "Go" })).toBe("p0e4");
    expect(editor.code).toContain('\nelement button 10 0 120 36 "Go"');
    expect(parseSketch(editor.code).pages[0].elements[2]).toMatchObject({ id: "p0e4", type: "button" });
    const added = el(editor, "p0e4");
    expect([added.x, added.y, added.w, added.h, added.label]).toEqual([10, 0, 120, 36, "Go"]);
    expect(editor.addElement("nosuch", 0, 0)).toBeUndefined();
    expect(errors()).toEqual(['Unknown element type "nosuch"']);
  });

  it("sets labels, and refuses edits inside an expansion that the next read would drop", () => {
    const { editor, errors } = editorOf("```fendra\ncomponent tile2\n  element box#frame 0 0 100 50 \"x\"\nend\n```\n\n```fendra\nelement tile2#c1 0 0 auto auto \"\"\nelement box#b 0 0 1 1 \"old\"\n```");
    editor.setLabel("b", "new");
    expect(el(editor, "b").label).toBe("new");
    editor.setLabel("c1.frame", "lost");
    expect(el(editor, "c1.frame").label).toBe("x");
    expect(errors()).toHaveLength(1);
  });

  it.each([
    ["an ordinary attribute", "fontSize", 18, { attrs: { fontSize: 18 } }, undefined],
    ["digits become a number, as the text reads back", "value", "12", { attrs: { value: 12 } }, undefined],
    ["a flex-item key goes to its field", "grow", "2", { grow: 2, attrs: {} }, undefined],
    ["an invalid flex-item value", "grow", "-1", { attrs: {} }, `'grow' must be a non-negative number, got "-1"`],
    ["a container key goes to its field", "direction", "row", { direction: "row", attrs: {} }, undefined],
    ["an invalid container value", "justify", "left", { attrs: {} }, `'box' attribute 'justify' must be one of "start", "middle", "end", "between", "around", "evenly"; got "left"`],
    ["a key outside the name pattern", "9lives", "x", { attrs: {} }, 'Invalid attribute name "9lives" (must match [A-Za-z][A-Za-z0-9_-]*)'],
    ["a key with a blank", "a b", "x", { attrs: {} }, 'Invalid attribute name "a b" (must match [A-Za-z][A-Za-z0-9_-]*)'],
    ["the id", "id", "other", { attrs: {} }, "The id of an item cannot be set as an attribute"],
  ] as const)("setAttr: %s", (_name, key, value, expected, error) => {
    const { editor, errors } = editorOf(`element box#a 0 0 10 10 ""`);
    editor.setAttr("a", key, value);
    expect(el(editor, "a")).toMatchObject(expected);
    expect(errors()).toEqual(error === undefined ? [] : [error]);
    // Whatever was accepted reads back as the same tree.
    expect(parseSketch(editor.code).pages[0].elements[0]).toMatchObject(expected);
  });

  it("setAttr without a value removes; on a call it sets a parameter and the expansion follows", () => {
    const { editor } = editorOf("```fendra\ncomponent tile2(title)\n  element heading#t 0 0 100 30 \"$title\"\nend\n```\n\n```fendra\nelement tile2#c1 0 0 auto auto \"\"\nelement box#a 0 0 1 1 \"\" tone=blue\n```");
    editor.setAttr("a", "tone", undefined);
    expect(el(editor, "a").attrs).toEqual({});
    editor.setAttr("c1", "title", "Hello");
    expect(el(editor, "c1.t").label).toBe("Hello");
  });

  it("removes top-level items with the arrows touching them and drops them from the selection", () => {
    const { editor, events } = editorOf(`${TWO_BOXES}
element box#c 0 0 1 1 ""
arrow a b
arrow b c
arrow c c`);
    editor.select(["a", "c"]);
    events.length = 0;
    editor.removeItems(["a"]);
    expect(topIds(editor)).toEqual(["b", "c"]);
    expect(editor.currentPage.arrows.map((a) => `${a.from}>${a.to}`)).toEqual(["b>c", "c>c"]);
    expect([...editor.selection]).toEqual(["c"]);
    expect(events.map((e) => e.name)).toEqual(["select", "change"]);
  });

  it.each([
    ["front", "bringToFront", ["a", "c"], ["b", "d", "a", "c"]],
    ["back", "sendToBack", ["b", "d"], ["b", "d", "a", "c"]],
    ["forward", "bringForward", ["a", "b"], ["c", "a", "b", "d"]],
    ["backward", "sendBackward", ["c", "d"], ["a", "c", "d", "b"]],
  ] as const)("reorders to the %s", (_name, op, ids, expected) => {
    const { editor } = editorOf(["a", "b", "c", "d"].map((id) => `element box#${id} 0 0 1 1 ""`).join("\n"));
    editor[op](ids);
    expect(topIds(editor)).toEqual(expected);
  });

  it("duplicates plain elements only, selecting the copies with fresh ids", () => {
    const { editor } = editorOf(`${TWO_BOXES}
row#r 0 0 auto auto
end
element card#k 0 0 100 100 "":
  element button#kb 0 0 10 10 ""
end`);
    expect(editor.duplicateItems(["r"])).toEqual([]);
    const ids = editor.duplicateItems(["a", "b", "k"]);
    // Unnamed copies after the five statements of the text.
    expect(ids).toEqual(["p0e6", "p0e7", "p0e8"]);
    expect([...editor.selection]).toEqual(ids);
    expect([el(editor, "p0e6").x, el(editor, "p0e6").y]).toEqual([52, 52]);
    expect(el(editor, "p0e8").children?.map((c) => (c as SketchElement).id)).toEqual(["p0e9"]);
    expect(parseSketch(editor.code).pages[0].elements).toHaveLength(7);
    expect(editor.code).not.toContain("#p0e");
  });
});

describe("pages", () => {
  const THREE = "```fendra:One\nelement box#header 0 0 10 10 \"\"\nelement box#x 0 0 10 10 \"\"\n```\n\n```fendra:Two\nelement box#x 0 0 10 10 \"\"\nelement box#header 0 0 10 10 \"\"\n```";

  it("acts on the current page only when two pages share item names", () => {
    const { editor } = editorOf(THREE, { page: "Two" });
    editor.bringToFront(["header"]);
    expect(editor.doc.pages.map((p) => p.elements.map((i) => (i as SketchElement).id))).toEqual([
      ["header", "x"],
      ["x", "header"],
    ]);
    editor.sendToBack(["header"]);
    editor.move(["header"], 5, 0);
    editor.removeItems(["x"]);
    const [one, two] = editor.doc.pages;
    expect(one.elements.map((i) => [(i as SketchElement).id, (i as SketchElement).x])).toEqual([["header", 0], ["x", 0]]);
    expect(two.elements.map((i) => [(i as SketchElement).id, (i as SketchElement).x])).toEqual([["header", 5]]);
  });

  it("gives pages the ids of their places, as the text read back gives them, and refuses to remove the last page", () => {
    const { editor, errors, events } = editorOf(THREE);
    editor.setPage("p1");
    editor.removePage("p0");
    // The page shown stays shown; it is now the first.
    expect([editor.currentPageId, editor.currentPage.name]).toEqual(["p0", "Two"]);
    expect(editor.addPage()).toBe("p1");
    expect(editor.addPage("Extra")).toBe("p2");
    expect(editor.doc.pages.map((p) => [p.id, p.name])).toEqual([["p0", "Two"], ["p1", "Page 2"], ["p2", "Extra"]]);
    expect(editor.code).toBe("```fendra:Two\nelement box#x 0 0 10 10 \"\"\nelement box#header 0 0 10 10 \"\"\n```\n\n```fendra:Page 2\n# empty page\n```\n\n```fendra:Extra\n# empty page\n```");
    editor.removePage("p0");
    expect(events.filter((e) => e.name === "page").map((e) => e.payload)).toEqual([{ pageId: "p1" }, { pageId: "p0" }]);
    editor.removePage("p0");
    editor.removePage("p0");
    expect(errors()).toEqual(["Cannot remove the last remaining page"]);
    editor.removePage("nope");
    expect(errors()).toHaveLength(2);
  });

  it("setPage by index, id or name emits page and select; unknown or current does nothing", () => {
    const { editor, events } = editorOf(THREE);
    editor.select(["x"]);
    events.length = 0;
    editor.setPage(1);
    editor.setPage("Two");
    editor.setPage("Nowhere");
    expect(events.map((e) => e.name)).toEqual(["page", "select"]);
    expect(editor.selection.size).toBe(0);
    editor.renamePage("p1", "Second");
    editor.undo();
    expect(editor.currentPage.name).toBe("Two");
  });
});

describe("components", () => {
  const LIB = "```fendra\ncomponent tile2(title)\n  element box#frame 0 0 100 50 \"$title\"\nend\n```\n\n```fendra:Main\nelement tile2#c1 0 0 auto auto \"\" title=A\nrow#r 0 100 auto auto\n  element tile2#c2 0 0 auto auto \"\"\nend\n```\n\n```fendra:Other\nelement tile2#c3 0 0 auto auto \"\"\n```";

  it.each([
    ["an invalid name", { name: "9x" }, 'Invalid component name "9x" (must match /^[A-Za-z][A-Za-z0-9_-]*$/)'],
    ["a built-in type", { name: "button" }, 'Component name "button" collides with a built-in element type'],
    ["a taken name", { name: "tile2" }, 'Component "tile2" already exists'],
    ["an invalid parameter", { name: "tile", params: ["ok", "no-dash"] }, 'Component "tile" has invalid param "no-dash" (must match /^[A-Za-z_][A-Za-z0-9_]*$/)'],
    ["a parameter twice", { name: "tile", params: ["a", " a "] }, 'Component "tile" has duplicate param "a"'],
  ])("createComponent refuses %s", (_name, request, message) => {
    const { editor } = editorOf(LIB);
    expect(() => editor.createComponent(request)).toThrow(new ComponentMutationError(message));
    expect(editor.doc.components).toHaveLength(1);
  });

  it("creates with a default body and lists local and imported components with counts", () => {
    const { editor } = editorOf(LIB, { imports: "```fendra\ncomponent badge2\n  element badge 0 0 10 10 \"\"\nend\n```" });
    const def = editor.createComponent({ name: "tile", params: [" a ", ""] });
    expect(def.params).toEqual(["a"]);
    expect(def.body).toMatchObject([{ id: "c0", type: "box", x: 0, y: 0, w: 200, h: 100, label: "" }]);
    editor.tagImportOrigin("badge2", "lib/badges.md");
    expect(editor.components().map((c) => [c.name, c.origin, c.instanceCount, c.hint])).toEqual([
      ["tile2", "local", 2, undefined],
      ["tile", "local", 0, undefined],
      ["badge2", "imported", 0, "lib/badges.md"],
    ]);
    expect(editor.instances("tile2").map((c) => c.id)).toEqual(["c1", "c2"]);
    editor.setPage("Other");
    expect(editor.components()[0].instanceCount).toBe(1);
  });

  it("deletes a component only with its instances, nested ones and those of other pages included", () => {
    const { editor } = editorOf(LIB, { page: "Main" });
    expect(() => editor.deleteComponent("tile2")).toThrow(
    'Cannot delete component "tile2": 3 instance(s) still reference it. Pass { deleteInstances: true } to drop them.',
    );
    editor.select(["c1", "r"]);
    editor.deleteComponent("tile2", { deleteInstances: true });
    expect(editor.doc.components).toEqual([]);
    expect(editor.instances()).toEqual([]);
    expect(editor.doc.pages[1].elements).toEqual([]);
    expect([...editor.selection]).toEqual(["r"]);
    expect(() => parseSketch(editor.code)).not.toThrow();
  });

  it("refuses to delete the component being edited", () => {
    const { editor, errors } = editorOf(LIB);
    editor.enterComponentEditMode("tile2");
    editor.deleteComponent("tile2");
    expect(errors()).toEqual(['Cannot delete component "tile2" while editing it']);
  });

  it("renames the definition and every call, following an open edit", () => {
    const { editor, events } = editorOf(LIB, { page: "Main" });
    expect(() => editor.renameComponent("tile2", "button")).toThrow(ComponentMutationError);
    editor.createComponent({ name: "other" });
    expect(() => editor.renameComponent("tile2", "other")).toThrow('A component named "other" already exists');
    editor.enterComponentEditMode("tile2");
    events.length = 0;
    editor.renameComponent("tile2", "pane");
    expect(editor.editingComponent).toBe("pane");
    expect(events[0]).toEqual({ name: "page", payload: { pageId: "__edit__pane" } });
    expect(editor.code).not.toMatch(/\btile2\b/);
    const reread = parseSketch(editor.code);
    expect(reread.pages[1].elements[0]).toMatchObject({ componentName: "pane" });
  });

  it("updates parameters, dropping the ones that went from every instance", () => {
    const { editor } = editorOf(LIB);
    editor.updateComponentDef("tile2", { params: [" heading ", ""], shell: { direction: "row", padding: 4, gap: 2, justify: "start", align: "middle", wrap: "nowrap" } });
    expect(editor.doc.components[0]).toMatchObject({ params: ["heading"], shell: { direction: "row", padding: 4 } });
    expect((editor.doc.pages[0].elements[0] as ComponentInstance).params).toEqual({});
    editor.updateComponentDef("tile2", { shell: null });
    expect(editor.doc.components[0].shell).toBeUndefined();
  });

  it("adds instances of local components only and never in edit mode", () => {
    const { editor, errors } = editorOf(LIB, { page: "Main", imports: "```fendra\ncomponent remote\n  element box 0 0 1 1 \"\"\nend\n```" });
    expect(editor.addInstance("tile2", 10, 20)).toBe("tile20");
    expect(editor.findItem("tile20")).toMatchObject({ x: 10, y: 20, w: 200, h: 120, componentName: "tile2" });
    expect((editor.findItem("tile20") as ComponentInstance).expanded).toHaveLength(1);
    expect(editor.currentPage.name).toBe("Main");
    expect(editor.addInstance("remote", 0, 0)).toBeUndefined();
    editor.enterComponentEditMode("tile2");
    expect(editor.addInstance("tile2", 0, 0)).toBeUndefined();
    expect(errors()).toEqual([
      'Cannot instantiate "remote": no such local component',
      "Cannot add an instance while editing a component body",
    ]);
  });

  it("updates instance parameters so the expansion shows them", () => {
    const { editor } = editorOf(LIB, { page: "Main" });
    editor.updateInstanceParams("c1", { title: "Hi", empty: "" });
    expect((editor.findItem("c1") as ComponentInstance).params).toEqual({ title: "Hi" });
    expect(el(editor, "c1.frame").label).toBe("Hi");
  });

  it("edits a body on the editing page and refuses unknown or imported components", () => {
    const { editor, errors, events } = editorOf(LIB, { imports: "```fendra\ncomponent remote\n  element box 0 0 1 1 \"\"\nend\n```" });
    editor.enterComponentEditMode("remote");
    expect(errors()).toEqual(['Cannot edit unknown or imported component "remote"']);
    events.length = 0;
    editor.enterComponentEditMode("tile2");
    expect(events.map((e) => e.name)).toEqual(["select", "page"]);
    expect(editor.currentPage).toMatchObject({ id: "__edit__tile2", name: "Editing: tile2" });
    const id = editor.addElement("button", 0, 60);
    expect(id).toBe("p0e2");
    expect(editor.doc.components[0].body.map((i) => (i as SketchElement).id)).toEqual(["frame", "p0e2"]);
    editor.undo();
    expect(editor.editingComponent).toBe("tile2");
    expect(editor.currentPage.elements).toHaveLength(1);
    editor.exitComponentEditMode();
    expect(editor.currentPageId).toBe("p0");
  });

  it("promotes two boxes into a component and a call at their corner", () => {
    const { editor, events } = editorOf(`${TWO_BOXES}
element label#t 300 300 50 20 "\${title} and $sub"
arrow a b`);
    editor.select(["b", "a"]);
    const result = editor.promoteToComponent({ ids: ["b", "a"], name: "pair" });
    expect(result).toEqual({ instanceId: "pair0", componentName: "pair" });
    const def = editor.doc.components[0];
    expect(def.params).toEqual([]);
    expect(def.body.map((i) => [(i as SketchElement).id, (i as SketchElement).x, (i as SketchElement).y])).toEqual([
      ["a", 0, 0],
      ["b", 160, 20],
    ]);
    expect(editor.findItem("pair0")).toMatchObject({ x: 40, y: 40, w: 240, h: 50 });
    expect(editor.currentPage.arrows).toEqual([]);
    expect([...editor.selection]).toEqual(["pair0"]);
    expect(events.slice(-2).map((e) => e.name)).toEqual(["select", "change"]);
    editor.undo();
    expect(topIds(editor)).toEqual(["a", "b", "t"]);

    const withRefs = editor.promoteToComponent({ ids: ["t"], name: "titled" });
    expect(editor.doc.components[0].params).toEqual(["title", "sub"]);
    expect(withRefs.instanceId).toBe("titled0");
  });

  it.each([
    [{ ids: [], name: "x" }, "Cannot promote: no items selected"],
    [{ ids: ["a"], name: "box" }, 'Component name "box" collides with a built-in element type'],
    [{ ids: ["a"], name: "pair" }, 'A component named "pair" already exists'],
    [{ ids: ["inner"], name: "x" }, `Cannot promote: item "inner" is not a top-level element on the current page (nested items can't be lifted in v1)`],
  ])("promote refuses %j", (request, message) => {
    const { editor } = editorOf(`${TWO_BOXES}\nrow 0 0 auto auto\n  element box#inner 0 0 1 1 ""\nend`);
    editor.createComponent({ name: "pair" });
    const code = editor.code;
    expect(() => editor.promoteToComponent(request)).toThrow(new ComponentMutationError(message));
    expect(editor.code).toBe(code);
  });

  it("restores the text from before an operation whose result no longer reads, and says why", () => {
    const { editor, errors } = editorOf(TWO_BOXES);
    const loop: ComponentInstance = { kind: "component-instance", id: "me", componentName: "loop", x: 0, y: 0, w: 10, h: 10, params: {}, expanded: [] };
    editor.createComponent({ name: "loop", body: [loop] });
    const before = editor.code;
    expect(editor.addInstance("loop", 0, 0)).toBeUndefined();
    expect(editor.code).toBe(before);
    expect(editor.doc.pages[0].elements).toHaveLength(2);
    expect(errors()).toEqual(["The sketch no longer reads back: Cyclic component reference: loop → loop"]);
    editor.undo();
    expect(editor.doc.components).toEqual([]);
  });
});

describe("read-only and layout", () => {
  it("edits nothing while read-only but still selects, pages and undoes", () => {
    const { editor, changes } = editorOf(TWO_BOXES);
    editor.move(["a"], 10, 0);
    editor.setReadonly(true);
    editor.move(["a"], 10, 0);
    expect(editor.addElement("box", 0, 0)).toBeUndefined();
    expect(editor.duplicateItems(["a"])).toEqual([]);
    expect(() => editor.createComponent({ name: "x" })).toThrow("editor is readonly");
    expect(() => editor.promoteToComponent({ ids: ["a"], name: "x" })).toThrow("editor is readonly");
    editor.select(["a"]);
    editor.undo();
    expect(el(editor, "a").x).toBe(40);
    expect(changes()).toBe(2);
  });

  it("lays out after every change once the engine is ready, and draws the editing page", () => {
    let ready = false;
    const passes: number[] = [];
    const layout = { isReady: () => ready, apply: (doc: SketchDoc) => passes.push(doc.pages.length) };
    const { editor } = editorOf("```fendra\ncomponent tile2\n  element box 0 0 10 10 \"\"\nend\n```\n\n```fendra\nelement box#a 0 0 1 1 \"\"\n```", { layout });
    editor.setLabel("a", "x");
    expect(passes).toEqual([]);
    ready = true;
    editor.setLabel("a", "y");
    editor.enterComponentEditMode("tile2");
    expect(passes).toEqual([1, 2]);
    const drawn: string[] = [];
    editor.render({ render: (doc, o) => drawn.push(`${o.page}/${doc.pages.length}`) }, 100, 100);
    expect(drawn).toEqual(["__edit__tile2/2"]);
    expect(editor.doc.pages).toHaveLength(1);
  });
});
