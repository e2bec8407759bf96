import { beforeAll, describe, expect, it } from "vitest";
import { parseSketch, type ComponentInstance, type FlexContainer, type SketchDoc, type SketchElement } from "../index";
import { applyFlexLayout, contentBounds, findItemById, flattenItems, initYoga, type BoxedItem } from "./index";
import { itemBox } from "./boxes";
import { currentEngine, isYogaReady } from "./engine";

beforeAll(() => initYoga());

const laidOut = (text: string): SketchDoc => applyFlexLayout(parseSketch(text));
const boxOf = (doc: SketchDoc, id: string) => itemBox(findItemById(doc.pages[0].elements, id) as BoxedItem);
const drawn = (doc: SketchDoc) => flattenItems(doc.pages[0].elements).map((p) => [p.element.label, p.box.x, p.box.y, p.box.w, p.box.h]);

describe("layout boxes", () => {
  it("places a row's children with its gap and sizes an auto row to them", () => {
    const doc = laidOut('row#r 100 50 auto auto gap=10\n  element button#a 0 0 80 36 "A"\n  element button#b 0 0 80 36 "B"\nend');
    expect(boxOf(doc, "r")).toEqual({ x: 100, y: 50, w: 170, h: 36 });
    expect(boxOf(doc, "a")).toEqual({ x: 100, y: 50, w: 80, h: 36 });
    expect(boxOf(doc, "b")).toEqual({ x: 190, y: 50, w: 80, h: 36 });
  });

  it("lets a child grow into the rest of a fixed row, and shrinks children that do not fit as the web does", () => {
    const grow = laidOut('row 0 0 400 40 gap=10\n  element box#fixed 0 0 100 40 ""\n  element box#rest 0 0 10 40 "" grow=1\nend');
    expect(boxOf(grow, "rest")).toEqual({ x: 110, y: 0, w: 290, h: 40 });
    const shrink = laidOut('row 0 0 100 20\n  element box#a 0 0 100 20 ""\n  element box#b 0 0 100 20 ""\nend');
    expect([boxOf(shrink, "a").w, boxOf(shrink, "b").w]).toEqual([50, 50]);
  });

  it("centres row children across by default and starts column children at the left", () => {
    const doc = laidOut('row 0 0 auto 100\n  element box#r 0 0 10 20 ""\nend\ncol 200 0 100 auto\n  element box#c 0 0 10 20 ""\nend');
    expect(boxOf(doc, "r")).toMatchObject({ y: 40 });
    expect(boxOf(doc, "c")).toMatchObject({ x: 200, w: 10 });
  });

  it("places the children of a padded card at their written spot inside its content box", () => {
    const doc = laidOut('element card#k 20 30 280 160 "Card" padding=10 :\n  element button#in 5 5 80 36 "In"\n  element label#second 0 40 100 20 "Two"\nend');
    expect(boxOf(doc, "k")).toEqual({ x: 20, y: 30, w: 280, h: 160 });
    // 10 of padding on every side plus the card's 36 header at the top.
    expect(boxOf(doc, "in")).toEqual({ x: 35, y: 81, w: 80, h: 36 });
    expect(boxOf(doc, "second")).toEqual({ x: 30, y: 116, w: 100, h: 20 });
  });

  it("keeps a phone frame's bezel around children laid out in a column", () => {
    const doc = laidOut('element phone-frame#p 0 0 320 600 "" direction=col gap=8 :\n  element status-bar#s 0 0 auto 24 "" align-self=stretch\n  element button#b 0 0 100 36 "Go"\nend');
    expect(boxOf(doc, "s")).toEqual({ x: 12, y: 12, w: 296, h: 24 });
    expect(boxOf(doc, "b")).toEqual({ x: 12, y: 44, w: 100, h: 36 });
  });

  it("lays out a component call with a shell inside a row as a container of its own", () => {
    const doc = laidOut(
      [
        "component Pair direction=col gap=4 padding=6",
        '  element label 0 0 60 20 "top"',
        '  element label 0 0 60 20 "bottom"',
        "end",
        "row#r 10 10 auto auto gap=12",
        '  element box#first 0 0 50 50 ""',
        '  element Pair#pair 0 0 auto auto ""',
        "end",
      ].join("\n"),
    );
    expect(boxOf(doc, "pair")).toEqual({ x: 72, y: 10, w: 72, h: 56 });
    expect(drawn(doc).slice(1)).toEqual([
      ["top", 78, 16, 60, 20],
      ["bottom", 78, 40, 60, 20],
    ]);
    expect(boxOf(doc, "r")).toEqual({ x: 10, y: 10, w: 134, h: 56 });
  });

  it("nests rows and columns with their gaps and padding", () => {
    const doc = laidOut(
      [
        "col#outer 0 0 auto auto gap=10 padding=5",
        "  row#top 0 0 auto auto gap=4",
        '    element box#a 0 0 30 30 ""',
        '    element box#b 0 0 30 30 ""',
        "  end",
        "  row#bottom 0 0 auto auto gap=6",
        '    element box#c 0 0 20 20 ""',
        '    element box#d 0 0 20 20 ""',
        '    element box#e 0 0 20 20 ""',
        "  end",
        "end",
      ].join("\n"),
    );
    expect(boxOf(doc, "outer")).toEqual({ x: 0, y: 0, w: 82, h: 70 });
    expect(boxOf(doc, "b")).toEqual({ x: 39, y: 5, w: 30, h: 30 });
    expect(boxOf(doc, "e")).toEqual({ x: 57, y: 45, w: 20, h: 20 });
  });

  it("moves the body of a shell-less call in a row exactly once, also when laid out again", () => {
    const doc = parseSketch(
      [
        "component Badge",
        '  element badge 0 0 40 20 "plain"',
        "  row 0 30 auto auto",
        '    element chip 0 0 30 20 "in row"',
        "  end",
        "end",
        "row 100 100 auto auto gap=10",
        '  element box 0 0 50 50 ""',
        '  element Badge#bd 0 0 40 50 ""',
        "end",
      ].join("\n"),
    );
    applyFlexLayout(doc);
    const first = drawn(doc);
    expect(first).toEqual([
      ["", 100, 100, 50, 50],
      ["plain", 160, 100, 40, 20],
      ["in row", 160, 130, 30, 20],
    ]);
    applyFlexLayout(doc);
    expect(drawn(doc)).toEqual(first);
  });

  it("leaves plain elements outside containers where the text put them, an auto size as zero", () => {
    const doc = laidOut('element box#a 40 50 auto 20 "a"\nelement box 0 0 10 10 "b"');
    expect(drawn(doc)).toEqual([
      ["a", 40, 50, 0, 20],
      ["b", 0, 0, 10, 10],
    ]);
    expect(contentBounds(doc.pages[0].elements)).toEqual({ x: 0, y: 0, w: 40, h: 70 });
    expect(contentBounds([])).toBeUndefined();
  });

  it("drops boxes of an earlier pass, so an element taken out of a row keeps its written place", () => {
    const doc = laidOut('row 100 100 auto auto\n  element box#a 0 0 10 10 ""\nend');
    const row = doc.pages[0].elements[0] as FlexContainer;
    const child = row.children.pop() as SketchElement;
    doc.pages[0].elements.push(child);
    applyFlexLayout(doc);
    expect(itemBox(child)).toEqual({ x: 0, y: 0, w: 10, h: 10 });
  });

  it("finds a shell of an imported component when it is given", () => {
    const imports = "component Stack direction=col gap=2\n  element box 0 0 10 10 \"\"\n  element box 0 0 10 10 \"\"\nend";
    const doc = parseSketch('element Stack#s 5 5 auto auto ""', { imports });
    const shells = parseSketch(imports).components;
    applyFlexLayout(doc, { components: shells });
    expect((doc.pages[0].elements[0] as ComponentInstance).computed).toEqual({ x: 5, y: 5, w: 10, h: 22 });
  });
});

describe("the engine", () => {
  it("after a failure inside the engine, refuses until a fresh one is loaded, then lays out with it", async () => {
    const broken = currentEngine();
    expect(broken).toBeDefined();
    const create = broken!.Node.create;
    broken!.Node.create = () => {
      throw new WebAssembly.RuntimeError("unreachable");
    };
    try {
      expect(() => laidOut('row 0 0 auto auto\n  element box 0 0 10 10 ""\nend')).toThrow("unreachable");
    } finally {
      broken!.Node.create = create;
    }
    expect(isYogaReady()).toBe(false);
    expect(() => laidOut("element box 0 0 1 1 \"\"")).toThrow(/called before Yoga is ready/);
    await initYoga();
    expect(currentEngine()).not.toBe(broken);
    const doc = laidOut('row#r 0 0 auto auto\n  element box 0 0 10 10 ""\nend');
    expect(boxOf(doc, "r")).toEqual({ x: 0, y: 0, w: 10, h: 10 });
  });
});
