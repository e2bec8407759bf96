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
  // One turn: every pause waiting now goes on.
  const step = async () => {
    for (const resume of paused.splice(0)) resume();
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

describe("rendering a page", { timeout: 30_000 }, () => {
  it("sends the first screen alone first, then the rest, each slice once and in order", async () => {
    const { rendering, sent, step, runOut } = steppedRendering();
    const body = longBody(80);
    rendering.receive({ type: "render", job: 1, body, conflicts: false });
    await step();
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
    await step();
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
    const slices = slicesOf(sent, 4);
    const html = slices.map((s) => s.html).join("");
    expect(html).not.toContain("hljs");
    const code = slices.flatMap((s) => s.code);
    expect(code.map((c) => c.language)).toEqual(["ts", "python", "nosuchlanguage"]);
    expect(code.map((c) => html.includes(`data-code="${c.id}"`))).toEqual([true, true, true]);
    // A request of an older job is answered by nothing; it waits for the highlighter first.
    rendering.receive({ type: "highlight", job: 3, code: [code[0]] });
    rendering.receive({ type: "highlight", job: 4, code: [code[1], code[2]] });
    await vi.waitFor(() => expect(sent.some((m) => m.type === "highlighted")).toBe(true), { timeout: 20_000 });
    const answers = sent.filter((m) => m.type === "highlighted");
    expect(answers).toHaveLength(1);
    expect(answers[0]).toMatchObject({ job: 4, code: [{ id: code[1].id, html: expect.stringContaining('<span class="hljs-keyword">def</span>') }, { id: code[2].id, html: null }] });
  });

  it("hands diagrams, sketches and conflict regions to the page as blocks", async () => {
    const { rendering, sent, runOut } = steppedRendering();
    const body = "```mermaid\ngraph TD\n  A-->B\n```\n\n```fendra:checkout\nbox\n```\n\n<<<<<<< HEAD\nmine\n=======\ncloud\n>>>>>>> other\n";
    rendering.receive({ type: "render", job: 5, body, conflicts: true });
    await runOut();
    const slices = slicesOf(sent, 5);
    const blocks = slices.flatMap((s) => s.blocks);
    expect(blocks.map((b) => b.block)).toEqual([
      { kind: "mermaid", source: "graph TD\n  A-->B" },
      { kind: "sketch", source: "box", page: "checkout" },
      { kind: "conflict", ours: "mine", theirs: "cloud" },
    ]);
    expect(new Set(blocks.map((b) => b.id)).size).toBe(3);
    expect(slices.map((s) => s.html).join("")).not.toMatch(/<pre|<<<|&lt;&lt;/);
  });
});

describe("rendering a long page", { timeout: 30_000 }, () => {
  it("numbers the headings over the whole page and gives every piece the definitions at its end", async () => {
    const sent: FromRenderer[] = [];
    const rendering = new PageRendering((m) => sent.push(m), () => Promise.resolve());
    const body = Array.from({ length: 40 }, () => `## Setup\n\n[ref][] ${"words ".repeat(200)}\n`).join("\n") + "\n[ref]: /at-the-end\n";
    rendering.receive({ type: "render", job: 7, body, conflicts: false });
    await vi.waitFor(() => expect(sent.some((m) => m.type === "done")).toBe(true), { timeout: 20_000 });
    const slices = slicesOf(sent, 7);
    expect(slices.length).toBeGreaterThan(1);
    expect(slices.map((s) => s.index)).toEqual(slices.map((_, i) => i));
    const ids = [...slices.map((s) => s.html).join("").matchAll(/<h2 id="([^"]*)"/g)].map((m) => m[1]);
    expect(ids).toEqual(["setup", ...Array.from({ length: 39 }, (_, n) => `setup-${n + 1}`)]);
    expect(slices.map((s) => s.html).join("").match(/data-href="\/at-the-end"/g)).toHaveLength(40);
  });
});
