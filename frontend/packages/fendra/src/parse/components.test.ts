import { describe, expect, it } from "vitest";
import { FendraParseError, parseSketch, type ComponentInstance, type SketchElement } from "../index";

const call = (text: string, options = {}) => parseSketch(text, options).pages[0].elements.at(-1) as ComponentInstance;

describe("components", () => {
  it("reads a header's parameters, shell and defaults", () => {
    const doc = parseSketch("component Card(title, , body ) direction=row gap=4 w=200 h=auto grow=1\nend\nelement Card 0 0 0 auto \"\"");
    expect(doc.components[0]).toEqual({
      name: "Card",
      params: ["title", "body"],
      body: [],
      shell: { direction: "row", padding: 0, gap: 4, justify: "start", align: "middle", wrap: "nowrap" },
      defaults: { w: 200, h: "auto", grow: 1 },
    });
    expect(doc.pages[0].elements[0]).toMatchObject({ kind: "component-instance", id: "p0c1", w: 200, h: "auto", grow: 1 });
  });

  it("expands a call at page coordinates with prefixed ids and parameters", () => {
    const c = call('component Btn(label)\n  element button 5 5 80 36 "${label}!" "$label" kind=$label\nend\nelement Btn#ok 100 200 auto auto "" label=Go extra="1.50"');
    expect(c.params).toEqual({ label: "Go", extra: "1.50" });
    expect(c.expanded).toEqual([
      { id: "ok.p0e1", type: "button", x: 105, y: 205, w: 80, h: 36, label: "Go!", note: "Go", attrs: { kind: "Go" } },
    ]);
  });

  it("substitutes in one pass, so an inserted value holding a reference stays as it is", () => {
    const c = call('component T(a, b)\n  element label 0 0 1 1 "$a|${b}|$missing|end"\nend\nelement T 0 0 1 1 "" a=$b b=${a}');
    expect((c.expanded[0] as SketchElement).label).toBe("$b|${a}||end");
  });

  it("places default and named slot content relative to the instance", () => {
    const c = call(
      'component Shell\n  slot\n  element divider 0 50 100 1 ""\n  slot footer\nend\nelement Shell#s 10 10 100 100 "" :\n  element button 1 2 3 4 "in"\n  slot footer\n    element label 5 6 7 8 "foot"\n  end\nend',
    );
    expect(Object.keys(c.slots ?? {})).toEqual(["", "footer"]);
    expect(c.expanded.map((i) => [(i as SketchElement).id, (i as SketchElement).x, (i as SketchElement).y])).toEqual([
      ["s.p0e2", 11, 12],
      ["s.p0e1", 10, 60],
      ["s.p0e3", 15, 16],
    ]);
  });

  it("expands nested calls, also inside rows of a body", () => {
    const c = call('component Leaf\n  element box 0 0 1 1 "leaf"\nend\ncomponent Tree\n  row 10 10 auto auto\n    element Leaf 1 1 1 1 ""\n  end\nend\nelement Tree#t 100 100 1 1 ""');
    const row = c.expanded[0] as { children: ComponentInstance[] };
    expect(row.children[0]).toMatchObject({ id: "t.p0c2", x: 101, y: 101 });
    expect(row.children[0].expanded[0]).toMatchObject({ id: "t.p0c2.p0e1", x: 101, y: 101 });
  });

  it("lets a component call another that is defined later or imported", () => {
    const doc = parseSketch('component A\n  element B 0 0 1 1 ""\nend\nelement A 0 0 1 1 ""', {
      imports: '```fendra\ncomponent B\n  element box 0 0 1 1 "from import"\nend\nelement box 0 0 1 1 "page of the import"\n```',
    });
    expect(doc.components.map((c) => c.name)).toEqual(["A"]);
    expect(doc.pages).toHaveLength(1);
    const a = doc.pages[0].elements[0] as ComponentInstance;
    expect(((a.expanded[0] as ComponentInstance).expanded[0] as SketchElement).label).toBe("from import");
  });

  it("fails a call whose imported definition calls a component that is nowhere in scope", () => {
    const missing: ComponentInstance = {
      kind: "component-instance", id: "p0c1", componentName: "Gone", x: 0, y: 0, w: "auto", h: "auto", params: {}, expanded: [],
    };
    const importedComponents = [{ name: "Outer", params: [], body: [missing] }];
    const run = () => parseSketch('element Outer 0 0 1 1 ""', { importedComponents });
    expect(run).toThrow(FendraParseError);
    expect(run).toThrow(/^Unknown component "Gone"$/);
  });

  it("ends a definition at its own end, not at an inner block's", () => {
    const doc = parseSketch('component C\n  element card 0 0 9 9 "" :\n    element box 0 0 1 1 ""\n  end\nend\nelement box 0 0 1 1 "page"');
    expect(doc.components[0].body).toHaveLength(1);
    expect((doc.pages[0].elements[0] as SketchElement).label).toBe("page");
  });

  it("matches the ends of a call's slot fill inside a body and fills it at instantiation", () => {
    const text = [
      "component Frame",
      "  slot head",
      "end",
      "component Page(t)",
      '  element Frame 0 0 100 100 "" :',
      "    slot head",
      '      element label 1 1 1 1 "$t"',
      "    end",
      "  end",
      '  element box 0 0 1 1 "after"',
      "end",
      'element Page#pg 10 10 1 1 "" t=Hi',
    ].join("\n");
    const pg = call(text);
    expect(parseSketch(text).components[1].body).toHaveLength(2);
    const frame = pg.expanded[0] as ComponentInstance;
    expect(frame.expanded[0]).toMatchObject({ id: "pg.p0c1.p0e2", label: "Hi", x: 11, y: 11 });
  });

  it("raises nothing for a self-calling component until a page calls it", () => {
    const define = 'component Loop\n  element Loop 0 0 1 1 ""\nend';
    expect(() => parseSketch(define + '\nelement box 0 0 1 1 ""')).not.toThrow();
    expect(() => parseSketch(define + '\nelement Loop 0 0 1 1 ""')).toThrow("Cyclic component reference: Loop → Loop");
  });

  it("allows a component inside its own slot content, which is not a cycle", () => {
    const c = call('component Box\n  slot\nend\nelement Box 0 0 1 1 "" :\n  element Box 5 5 1 1 ""\nend');
    expect(c.expanded[0]).toMatchObject({ kind: "component-instance", id: "p0c1.p0c2" });
  });

  it.each([
    ['component A\n  element box 0 0 1 1 ""\n', "Unclosed 'component A' (started on line 1); expected 'end'", 1],
    ["component A\n  component B\n  end\nend", "Nested 'component' definitions are not allowed in v0.1", 2],
    ["component A foo=1 padding=2\nend", `Unknown 'component A' attribute(s): "foo", "padding"`, 1],
    ["component A w=1.5\nend", `'component' attribute 'w' must be a non-negative integer or "auto", got "1.5"`, 1],
    ["component A direction=row justify=left\nend", `'component' attribute 'justify' must be one of "start", "middle", "end", "between", "around", "evenly"; got "left"`, 1],
    ["component button\nend", 'Component name "button" collides with built-in element type', undefined],
    ["component A\nend\ncomponent A\nend", 'Duplicate component definition: "A"', undefined],
    ["component A(1x)\nend", 'Component "A" has invalid param "1x"', undefined],
    ["component A(x, x)\nend", 'Component "A" has duplicate param "x"', undefined],
    ['component A\n  slot\nend\nelement A 0 0 1 1 "" :\n  slot\nend', "'slot' at a call site requires a NAME (use 'slot NAME ... end')", 5],
    ['component A\n  row 0 0 1 1\n    slot\n  end\nend', "'slot' markers belong in component bodies, not inside a 'row' or 'col'", 2],
    ['component A\n  element card 0 0 1 1 "" :\n    slot\n  end\nend', "'slot' markers belong in component bodies, not inside an element's children block", 2],
    ['component A\n  slot\nend\ncomponent B\n  element A 0 0 1 1 "" :\n    slot\n  end\nend', "'slot' markers belong in component bodies, not in composite call sites", 2],
    ['component A\n  slot x\nend\nelement A 0 0 1 1 "" :\n  slot x\n    slot\n  end\nend', "'slot' markers belong in component bodies, not in slot-fill blocks", 6],
    ['component A\n  slot x\nend\nelement A 0 0 1 1 "" :\n  slot x\n  end\n  slot x\n  end\nend', "Duplicate 'slot x' at this composite call site", 8],
    ['component A\nend\nelement A 0 0 1 1 label', 'Composite reference label slot must be present (use "")', 3],
    ['component A\n  slot\nend\nelement A 0 0 1 1 "" :\n  element box 0 0 1 1 ""', "Unclosed composite call (started on line 4); expected 'end'", 4],
    ['component A\n  slot x\nend\nelement A 0 0 1 1 "" :\n  slot x\n', "Unclosed 'slot x' (started on line 5); expected 'end'", 5],
    ['component A\nend\nelement A 0 0 1 1 "" :\n  element box 0 0 1 1 ""\nend', 'Component "A" has no default slot — call site supplied children for it', undefined],
    ['component A\nend\nelement A 0 0 1 1 "" :\n  slot side\n    element box 0 0 1 1 ""\n  end\nend', 'Component "A" has no slot "side" — call site supplied children for it', undefined],
    ['component A\n  element B 0 0 1 1 ""\nend\ncomponent B\n  element A 0 0 1 1 ""\nend\nelement A 0 0 1 1 ""', "Cyclic component reference: A → B → A", undefined],
  ])("%#: %s fails", (text, message, line) => {
    const run = () => parseSketch(text);
    expect(run).toThrow(FendraParseError);
    try {
      run();
    } catch (e) {
      expect((e as FendraParseError).message).toBe(message);
      expect((e as FendraParseError).line).toBe(line);
    }
  });
});
