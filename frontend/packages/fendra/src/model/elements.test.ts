import { describe, expect, it } from "vitest";
import {
  catalogueEntry,
  ELEMENT_CATALOGUE,
  ELEMENT_TYPES,
  INSPECTOR_FIELDS,
  parseSketch,
  readFlag,
  readNumber,
  readNumberList,
  readPipeList,
  readText,
  type SketchElement,
} from "../index";

const attrsOf = (line: string) => (parseSketch(line, { raw: true }).pages[0].elements[0] as SketchElement).attrs;

describe("element tables", () => {
  it("has 83 distinct types, starting and ending where the list does", () => {
    expect(new Set(ELEMENT_TYPES).size).toBe(83);
    expect([ELEMENT_TYPES[0], ELEMENT_TYPES[11], ELEMENT_TYPES[82]]).toEqual(["box", "button", "voice-input"]);
  });

  it("offers every type exactly once in eleven categories", () => {
    expect(ELEMENT_CATALOGUE.map((c) => c.name)).toEqual([
      "Layout", "Typography", "Form", "Media", "Content", "Navigation / overlays", "Feedback", "Data viz",
      "Mobile chrome", "System chrome", "AR / spatial",
    ]);
    const offered = ELEMENT_CATALOGUE.flatMap((c) => c.entries.map((e) => e.type));
    expect([...offered].sort()).toEqual([...ELEMENT_TYPES].sort());
  });

  it.each([
    ["kbd", { w: 36, h: 22, label: "⌘K" }],
    ["textarea", { w: 240, h: 120, label: "" }],
    ["not-a-type", { w: 120, h: 36, label: "" }],
  ])("inserts %s at its catalogue size and label", (type, entry) => {
    expect(catalogueEntry(type)).toEqual(entry);
  });

  it("gives inspector fields only for built-in types", () => {
    for (const type of Object.keys(INSPECTOR_FIELDS)) expect(ELEMENT_TYPES).toContain(type);
    expect(INSPECTOR_FIELDS.tooltip).toEqual([{ key: "arrow", kind: "enum", default: "top", options: ["top", "bottom", "left", "right"] }]);
  });
});

describe("attribute readers", () => {
  it.each([
    ['progress="50%"', () => readNumber(attrsOf(`element progress 0 0 1 1 "" progress="50%"`), "progress", 60), 60],
    ["progress=30", () => readNumber(attrsOf(`element progress 0 0 1 1 "" progress=30`), "progress", 60), 30],
    ["digits read as text", () => readText(attrsOf(`element otp-input 0 0 1 1 "" value=1234`), "value", "12"), "12"],
    ["pipe list", () => readPipeList(attrsOf(`element list 0 0 1 1 "" items="a | b|c"`), "items", []), ["a", "b", "c"]],
    ["empty pipe list", () => readPipeList(attrsOf(`element list 0 0 1 1 "" items=`), "items", ["x"]), ["x"]],
    ["number list drops junk", () => readNumberList(attrsOf(`element chart-bar 0 0 1 1 "" data=3,x,,5`), "data", [1]), [3, 5]],
    ["number list of junk", () => readNumberList(attrsOf(`element chart-bar 0 0 1 1 "" data=a,b`), "data", [1]), [1]],
  ])("%s", (_name, read, expected) => {
    expect(read()).toEqual(expected);
  });

  it.each([
    ["closable=yes", true],
    ["closable=", true],
    ["closable=true", true],
    ["closable=1", true],
    ["closable=0", false],
    ["closable=no", false],
    ["", false],
  ])("flag %j", (attr, expected) => {
    expect(readFlag(attrsOf(`element chip 0 0 1 1 "" ${attr}`), "closable", false)).toBe(expected);
  });
});
