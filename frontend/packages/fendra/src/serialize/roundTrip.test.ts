import { describe, expect, it } from "vitest";
import { parseSketch, serializeSketch, type SketchDoc } from "../index";

/** The tree without the boxes that layout writes. */
function strip(doc: SketchDoc): unknown {
  return JSON.parse(JSON.stringify(doc, (k, v) => (k === "computed" ? undefined : v)));
}

function roundTrip(text: string, format?: string): { first: SketchDoc; second: SketchDoc; written: string } {
  const first = parseSketch(text);
  const written = serializeSketch(first, { format });
  return { first, second: parseSketch(written), written };
}

const FIXTURES: [string, string][] = [
  ["arrows between unnamed elements", 'element box 0 0 10 10 "a"\narrow p0e1 p0e3 "x"\nelement box 20 0 10 10 "b"\narrow p0e3 p0e1'],
  ["text with align=center", 'text 10 20 "Centred" align=center w=300'],
  ["labels with quotes, backslashes, tabs, ⌘ and backticks", 'element label 0 0 10 10 "say \\"hi\\" \\\\ \\t ⌘K ```js" "note ``` \\n two"'],
  ["attribute texts that need quoting", 'element table 0 0 300 100 "" data="a | b; c" headers=A|B empty= n=12 hex=0x1f'],
  [
    "attribute and parameter names holding blanks and quotes",
    'component C\nend\nelement box 0 0 1 1 "" a"x y"=1 b"\\""=2 c\\d=3\nelement C 0 0 1 1 "" p"q r"=s',
  ],
  ["named items and an id attribute", 'row#top 0 0 auto auto gap=8 padding=4 justify=between wrap=wrap grow=1\n  element button 0 0 80 36 "A" id=save basis=auto align-self=end\nend'],
  ["element children block", 'element card 0 0 300 200 "Card" direction=col gap=4 :\n  element button 0 0 80 36 "A"\nend'],
  [
    "components with slots, parameters and defaults",
    [
      "component Panel(title, sub) direction=col gap=6 w=240 grow=1",
      '  element heading 0 0 200 24 "${title} / $sub"',
      "  slot",
      "  slot footer",
      "end",
      'element Panel#p1 10 10 auto 90 "" title="A b" sub=x :',
      '  element button 0 0 80 36 "Body"',
      "  slot footer",
      '    element label 0 40 80 20 "Foot"',
      "  end",
      "end",
      'element Panel 300 10 0 0 ""',
      "arrow p1 p0c5",
    ].join("\n"),
  ],
  ["several pages, one empty", '```fendra:Login\nelement input 0 0 200 36 "Email"\n```\n\n```fendra:Empty\n# nothing yet\n```\n\n```fendra\nelement box 0 0 1 1 ""\n```'],
];

describe("serializeSketch then parseSketch", () => {
  it.each(FIXTURES)("keeps %s", (_name, text) => {
    for (const format of ["markdown", "plain"]) {
      const { first, second, written } = roundTrip(text, format);
      expect(strip(second), written).toEqual(strip(first));
    }
  });

  it("keeps ids when items are reordered, so arrows still point at the same items", () => {
    const doc = parseSketch('element box 0 0 10 10 "a"\nelement box 20 0 10 10 "b"\narrow p0e1 p0e2');
    doc.pages[0].elements.reverse();
    const again = parseSketch(serializeSketch(doc));
    expect(again.pages[0].elements.map((e) => ("id" in e ? e.id : ""))).toEqual(["p0e2", "p0e1"]);
    expect(again.pages[0].arrows[0]).toMatchObject({ from: "p0e1", to: "p0e2" });
  });

  it("writes a text label with container attributes in its text form", () => {
    const written = serializeSketch(parseSketch('text 10 20 "Hi" align=center'));
    expect(written).toContain('text 10 20 "Hi" align=center');
  });

  it("writes the documented layout", () => {
    const text = 'component Tag(t)\n  element chip 0 0 60 20 "$t"\nend\nelement Tag 5 5 60 20 "" t=New\nelement button 0 0 80 36 "Go" "why" grow=2 kind=primary';
    expect(serializeSketch(parseSketch(text))).toBe(
      [
        "```fendra",
        "component Tag(t)",
        '  element chip 0 0 60 20 "$t"',
        "end",
        "```",
        "",
        "```fendra:Page 1",
        'element Tag 5 5 60 20 "" t=New',
        'element button 0 0 80 36 "Go" "why" grow=2 kind=primary',
        "```",
      ].join("\n"),
    );
    expect(serializeSketch(parseSketch('element box 0 0 1 1 ""'), { format: "plain" })).toBe(
      '--- Page 1\nelement box 0 0 1 1 ""',
    );
  });

  it.each([
    ["element", { id: "has space", type: "box", x: 0, y: 0, w: 1, h: 1, label: "", attrs: {} }, "element"],
    [
      "flex container",
      { kind: "flex-container", id: "a.b", direction: "row", x: 0, y: 0, w: 1, h: 1, padding: 0, gap: 0, justify: "start", align: "middle", wrap: "nowrap", children: [] },
      "flex container",
    ],
    [
      "component instance",
      { kind: "component-instance", id: "9x", componentName: "C", x: 0, y: 0, w: 1, h: 1, params: {}, expanded: [] },
      "component instance",
    ],
  ])("refuses to write a %s whose id is not a name", (_kind, item, what) => {
    const doc = { pages: [{ id: "p0", name: "Page 1", elements: [item], arrows: [] }], components: [] } as SketchDoc;
    expect(() => serializeSketch(doc)).toThrow(
      `Cannot serialize ${what} with id "${(item as { id: string }).id}": ids must match [A-Za-z][A-Za-z0-9_-]*`,
    );
  });
});
