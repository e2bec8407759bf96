// @vitest-environment jsdom
import { cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, beforeAll, describe, expect, it } from "vitest";
import { SketchBlock } from "./SketchBlock";

beforeAll(() => {
  // No canvas drawing in this DOM; what is drawn is counted by the element's render events.
  HTMLCanvasElement.prototype.getContext = (() => null) as typeof HTMLCanvasElement.prototype.getContext;
});

afterEach(cleanup);

type View = HTMLElement & { document?: { pages: { elements: { kind?: string }[] }[] } };

const OTHER_FENCE = '```fendra\ncomponent tile\n  element box 0 0 10 10 ""\nend\n```';

describe("a sketch block of the reading view", () => {
  it("draws once, with the components of the page's other sketches in place from the start", async () => {
    const renders: string[] = [];
    const { container } = render(<SketchBlock code={'element tile 5 5 auto auto ""'} page={undefined} imports={[OTHER_FENCE]} />);
    container.addEventListener("fendra-render", (e) => renders.push((e.target as View).getAttribute("code") ?? ""));
    // The sketch elements wait for the layout engine, which loads slowly on a busy machine.
    const view = await waitFor(() => {
      const v = container.querySelector<View>("fendra-view");
      expect(v?.document).toBeDefined();
      return v!;
    }, { timeout: 25_000 });
    await new Promise((r) => setTimeout(r, 50));
    expect(renders).toEqual(['element tile 5 5 auto auto ""']);
    expect(view.document!.pages[0].elements.map((e) => e.kind)).toEqual(["component-instance"]);
    expect(view.getAttribute("fit")).toBe("content");
  });
});
