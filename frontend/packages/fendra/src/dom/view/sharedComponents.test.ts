import { describe, expect, it } from "vitest";
import { componentsForSketch, sharedComponentDefs } from "./sharedComponents";

const fence = (body: string) => "```fendra\n" + body + "\n```";
const tile = fence('component tile\n  element box 0 0 10 10 ""\nend');
const usesTile = fence('component panel\n  element tile 0 0 auto auto ""\nend');

describe("components shared by a page's sketches", () => {
  it("parses a set of texts once and knows components that call each other across texts", () => {
    const first = sharedComponentDefs([usesTile, tile]);
    expect(first.map((d) => d.name).sort()).toEqual(["panel", "tile"]);
    expect(sharedComponentDefs([usesTile, tile])).toBe(first);
  });

  it("keeps the components of the texts that parse when one does not", () => {
    const names = sharedComponentDefs([tile, fence('element box 0 0 10 "unclosed')]).map((d) => d.name);
    expect(names).toContain("tile");
  });

  it("gives a sketch the components of the others, not those its own text defines", () => {
    const shared = sharedComponentDefs([usesTile, tile]);
    expect(componentsForSketch(shared, 'component tile\n  element box 0 0 10 10 ""\nend').map((d) => d.name)).toEqual(["panel"]);
    expect(componentsForSketch(shared, 'element tile 0 0 auto auto ""')).toBe(shared);
  });
});
