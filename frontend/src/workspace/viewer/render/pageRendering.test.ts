import { describe, expect, it, vi } from "vitest";
import { PageRendering, PIECE_SIZES } from "./pageRendering";
import type { FromRenderer, Slice } from "./protocol";

/** A rendering whose pauses the test releases one at a time. */
function steppedRendering() {
  const sent: FromRenderer[] = [];
  const paused: (() => void)[] = [];
  const rendering = new PageRendering(
    (message) => sent.push(message),
    () => new Promise<void>((resolve) => paused.push(resolve)),
  );
  const step = async () => {
    paused.shift()?.();
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  const runOut = async () => {
    for (let i = 0; i < 1000 && !sent.some((m) => m.type === "done" || m.type === "failed"); i++) await step();
  };
  return { rendering, sent, step, runOut };
}

const longBody = (sections: number) =>
  Array.from({ length: sections }, (_, i) => `## Part ${i}\n\n${"Words of the section. ".repeat(60)}\n`).join("\n");

const slicesOf = (sent: FromRenderer[], job: number) => sent.filter((m): m is Slice => m.type === "slice" && m.job === job);

describe("rendering a page", () => {
  it("sends the first screen alone first, then the rest, each slice once and in order", async () => {
    const { rendering, sent, runOut } = steppedRendering();
    const body = longBody(80);
    rendering.receive({ type: "render", job: 1, body, conflicts: false });
    expect(sent).toHaveLength(1);
    const first = sent[0] as Slice;
    expect(first.html.length).toBeLessThan(PIECE_SIZES.first * 2);
    expect(first.html).toContain('<h2 id="part-0">');
    await runOut();
    const slices = slicesOf(sent, 1);
    expect(slices.map((s) => s.index)).toEqual(slices.map((_, i) => i));
    expect(sent.at(-1)).toEqual({ type: "done", job: 1, slices: slices.length });
    expect(slices.map((s) => s.opensWithGap)).toEqual(slices.map((s) => s.html.startsWith("<h2")));
    expect(slices.map((s) => s.html).join("").match(/<h2/g)).toHaveLength(80);
  });

  it("drops a page's work as soon as another page is asked for, or the page is left", async () => {
    const { rendering, sent, step, runOut } = steppedRendering();
    rendering.receive({ type: "render", job: 1, body: longBody(200), conflicts: false });
    await step();
    await step();
    rendering.receive({ type: "render", job: 2, body: "# Other\n", conflicts: false });
    await runOut();
    const afterSwitch = sent.slice(sent.findIndex((m) => m.job === 2));
    expect(afterSwitch.every((m) => m.job === 2)).toBe(true);
    expect(sent.some((m) => m.type === "done" && m.job === 1)).toBe(false);
    expect(slicesOf(sent, 1).length).toBeLessThanOrEqual(3);

    rendering.receive({ type: "render", job: 3, body: longBody(200), conflicts: false });
    rendering.receive({ type: "cancel", job: 3 });
    for (let i = 0; i < 5; i++) await step();
    expect(slicesOf(sent, 3)).toHaveLength(1);
    expect(sent.some((m) => m.type === "done" && m.job === 3)).toBe(false);
  });

  it("leaves code plain until asked, then highlights exactly the blocks asked for", async () => {
    const { rendering, sent, runOut } = steppedRendering();
    const body = "```ts\nconst a = 1;\n```\n\n```python\ndef f(): pass\n```\n\n```nosuchlanguage\nx\n```\n";
    rendering.receive({ type: "render", job: 4, body, conflicts: false });
    await runOut();
    const html = slicesOf(sent, 4).map((s) => s.html).join("");
    expect(html).not.toContain("hljs");
    expect(html.match(/data-code="\d"/g)).toEqual(['data-code="0"', 'data-code="1"', 'data-code="2"']);
    // A request of an older job is answered by nothing; it waits for the highlighter first.
    rendering.receive({ type: "highlight", job: 3, ids: [0] });
    rendering.receive({ type: "highlight", job: 4, ids: [1, 2] });
    await vi.waitFor(() => expect(sent.some((m) => m.type === "highlighted")).toBe(true));
    const answers = sent.filter((m) => m.type === "highlighted");
    expect(answers).toHaveLength(1);
    expect(answers[0]).toMatchObject({ job: 4, code: [{ id: 1, html: expect.stringContaining('<span class="hljs-keyword">def</span>') }, { id: 2, html: null }] });
  });

  it("hands diagrams, sketches and conflict regions to the page as blocks", async () => {
    const { rendering, sent, runOut } = steppedRendering();
    const body = "```mermaid\ngraph TD\n  A-->B\n```\n\n```fendra:checkout\nbox\n```\n\n<<<<<<< HEAD\nmine\n=======\ncloud\n>>>>>>> other\n";
    rendering.receive({ type: "render", job: 5, body, conflicts: true });
    await runOut();
    const slices = slicesOf(sent, 5);
    expect(slices.flatMap((s) => s.blocks)).toEqual([
      { id: 0, block: { kind: "mermaid", source: "graph TD\n  A-->B" } },
      { id: 1, block: { kind: "sketch", source: "box", page: "checkout" } },
      { id: 2, block: { kind: "conflict", ours: "mine", theirs: "cloud" } },
    ]);
    expect(slices.map((s) => s.html).join("")).not.toMatch(/<pre|<<<|&lt;&lt;/);
  });
});
