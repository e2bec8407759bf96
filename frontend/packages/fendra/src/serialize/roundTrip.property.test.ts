import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { ELEMENT_TYPES, parseSketch, serializeSketch } from "../index";
import type { FlexContainer, SketchArrow, SketchDoc, SketchElement, SketchItem, SketchPage } from "../model/types";
import { readStrictNumber } from "../parse/numbers";

// Documents as the reader can produce them: ids are assigned afterwards in statement order, so a
// generated id stays generated and a name stays a name.

// Hundreds of generated documents each; a busy machine must not turn them into timeouts.
const PROPERTY_TIMEOUT = 60_000;

const RESERVED = new Set(["id", "grow", "shrink", "basis", "direction", "justify", "align", "wrap", "gap", "padding"]);
const awkward = fc.constantFrom('"', "\\", "\t", "\n", "\r", " ", "\u00a0", "`", "=", ":", "#", "$", "⌘", "a", "1", "-");
const text = fc.string({ unit: fc.oneof(awkward, fc.string({ unit: "binary", minLength: 1, maxLength: 1 })), maxLength: 12 });
const name = fc.constantFrom("save", "nav", "Main_1", "a-b", "p0e1");
const coord = fc.nat(5000);
const size = fc.oneof(coord, fc.constant("auto" as const));
const amount = fc.nat(400).map((n) => n / 4);
const attrValue = fc.oneof(fc.integer({ min: -1000, max: 1000 }), text.filter((t) => readStrictNumber(t) === undefined));
const attrs = fc.dictionary(fc.stringMatching(/^[a-z][a-zA-Z]{0,5}$/).filter((k) => !RESERVED.has(k)), attrValue, {
  maxKeys: 3,
});
const flex = fc.record(
  {
    grow: amount,
    shrink: amount,
    basis: fc.oneof(amount, fc.constant("auto" as const)),
    alignSelf: fc.constantFrom("auto", "start", "middle", "end", "stretch" as const),
    minW: amount,
    maxH: amount,
  },
  { requiredKeys: [] },
);
const container = fc.record(
  {
    direction: fc.constantFrom("row", "col" as const),
    gap: amount,
    padding: amount,
    justify: fc.constantFrom("start", "middle", "end", "between", "around", "evenly" as const),
    align: fc.constantFrom("start", "middle", "end", "stretch" as const),
    wrap: fc.constantFrom("nowrap", "wrap", "wrap-reverse" as const),
  },
  { requiredKeys: [] },
);

type Draft = SketchItem & { named?: string };

const { item } = fc.letrec<{ item: Draft; element: Draft; flexBox: Draft }>((tie) => ({
  item: fc.oneof({ maxDepth: 3, depthIdentifier: "tree" }, tie("element"), tie("element"), tie("flexBox")),
  element: fc
    .record({
      named: fc.option(name, { nil: undefined }),
      type: fc.constantFrom(...ELEMENT_TYPES),
      x: coord,
      y: coord,
      w: coord,
      h: coord,
      label: text,
      note: fc.option(text.filter((t) => t !== ""), { nil: undefined }),
      attrs,
      flex,
      container,
      children: fc.option(fc.array(tie("item"), { maxLength: 3, depthIdentifier: "tree" }), { nil: undefined }),
    })
    .map(({ flex: f, container: c, ...e }) => ({ ...e, ...f, ...c, id: "" }) as Draft),
  flexBox: fc
    .record({
      named: fc.option(name, { nil: undefined }),
      direction: fc.constantFrom("row", "col" as const),
      x: coord,
      y: coord,
      w: size,
      h: size,
      gap: amount,
      padding: amount,
      justify: fc.constantFrom("start", "middle", "end", "between", "around", "evenly" as const),
      align: fc.constantFrom("start", "middle", "end", "stretch" as const),
      wrap: fc.constantFrom("nowrap", "wrap", "wrap-reverse" as const),
      flex,
      children: fc.array(tie("item"), { maxLength: 3, depthIdentifier: "tree" }),
    })
    .map(({ flex: f, ...r }) => ({ ...r, ...f, kind: "flex-container", id: "" }) as Draft),
}));

const arrowDraft = fc.record({ from: name, to: name, label: fc.option(text, { nil: undefined }) });
const entry = fc.oneof(item.map((i) => ({ item: i })), arrowDraft.map((a) => ({ arrow: a })));

/** Gives ids the way the reader counts statements. */
function finishPage(index: number, pageName: string, entries: ({ item: Draft } | { arrow: { from: string; to: string; label?: string } })[]): SketchPage {
  let counter = 0;
  const arrows: SketchArrow[] = [];
  const finish = (d: Draft): SketchItem => {
    counter++;
    const { named, ...rest } = d as Draft & { named?: string };
    if (rest.kind === "flex-container") {
      const f = rest as FlexContainer;
      f.id = named ?? `p${index}f${counter}`;
      f.children = f.children.map((c) => finish(c as Draft));
      return f;
    }
    const e = rest as SketchElement;
    e.id = named ?? `p${index}e${counter}`;
    if (e.children) e.children = e.children.map((c) => finish(c as Draft));
    return e;
  };
  const elements: SketchItem[] = [];
  for (const en of entries) {
    if ("item" in en) {
      elements.push(finish(en.item));
    } else {
      counter++;
      const a: SketchArrow = { kind: "arrow", id: `p${index}a${counter}`, from: en.arrow.from, to: en.arrow.to };
      if (en.arrow.label !== undefined) a.label = en.arrow.label;
      arrows.push(a);
    }
  }
  return { id: `p${index}`, name: pageName, elements, arrows };
}

const pageName = fc.stringMatching(/^[A-Za-z][A-Za-z0-9 ]{0,8}[A-Za-z0-9]$/);
const doc: fc.Arbitrary<SketchDoc> = fc
  .array(fc.tuple(pageName, fc.array(entry, { maxLength: 6 })), { minLength: 1, maxLength: 3 })
  .map((pages) => ({ pages: pages.map(([n, entries], i) => finishPage(i, n, entries)), components: [] }));

describe("round trip property", () => {
  it.each(["markdown", "plain"])("parse(serialize(doc)) equals doc in the %s format", (format) => {
    fc.assert(
      fc.property(doc, (d) => {
        const written = serializeSketch(d, { format });
        expect(parseSketch(written)).toEqual(d);
      }),
      { numRuns: 300 },
    );
  }, PROPERTY_TIMEOUT);
});

describe("round trip of parsed texts", () => {
  // Statement soup around one component with parameters and slots: whatever of it parses must
  // come back from its own serialisation unchanged, calls and expansions included.
  const header = 'component C(t) direction=row gap=2 w=50\n  element label 0 0 10 10 "$t ${t}"\n  slot\n  slot s\n  arrow a b\nend';
  const words = fc.constantFrom("A b", "x$t", 'q"uote', "", "⌘");
  const n = fc.nat(300);
  const statement = fc.oneof(
    fc.tuple(n, n, words).map(([x, y, s]) => `element box ${x} ${y} 10 10 ${JSON.stringify(s)}`),
    fc.tuple(n, n).map(([x, y]) => `element card ${x} ${y} 90 90 "" direction=col :`),
    fc.constant("row 0 0 auto auto gap=4 grow=1"),
    fc.constant("end"),
    fc.constant('arrow p0e1 p0c2 "to"'),
    fc.tuple(n, words).map(([x, s]) => `text ${x} 0 ${JSON.stringify(s)} align=center`),
    fc.tuple(n, words).map(([x, s]) => `element C ${x} 5 auto 0 "" t=${JSON.stringify(s)}`),
    fc.tuple(n, n).map(([x, y]) => `element C#k${x} ${x} ${y} 0 auto "" :`),
    fc.constant("slot s"),
    fc.constant('element C 0 0 0 auto "" :\n  slot s\n    element box 1 1 1 1 "in $t"\n  end\n  element box 2 2 2 2 "def"\nend'),
    fc.constant("--- Second"),
  );
  const source = fc.array(statement, { maxLength: 12 }).map((lines) => [header, ...lines].join("\n"));

  it.each(["markdown", "plain"])("holds in the %s format", (format) => {
    let parsedCount = 0;
    fc.assert(
      fc.property(source, (text) => {
        let first: SketchDoc;
        try {
          first = parseSketch(text);
        } catch {
          return;
        }
        parsedCount++;
        expect(parseSketch(serializeSketch(first, { format }))).toEqual(first);
      }),
      { numRuns: 2000 },
    );
    expect(parsedCount).toBeGreaterThan(100);
  }, PROPERTY_TIMEOUT);
});
