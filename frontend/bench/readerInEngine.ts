// The entry of native/bench/webview/renderer_in_engine.sh, bundled into one script for the web
// view's script engine alone: a page body through the reader with its own patterns, as it is
// shipped, and through the reading view's renderer (the reader with this program's stand-ins,
// piece by piece as its worker renders). The engine runs several of the reader's own patterns in
// its interpreter, which is what the stand-ins are for.
import { marked } from "marked";
import { PageRendering } from "../src/workspace/viewer/render/pageRendering";
import type { FromRenderer } from "../src/workspace/viewer/render/protocol";

/** The reader's own patterns are slow here: a few rounds say enough. */
const OWN_PATTERN_ROUNDS = 3;
/** Rounds of the renderer not counted, while the engine compiles it. */
const WARM_UP_ROUNDS = 5;

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

/** Milliseconds of each round, `work` run once a round. */
async function timed(rounds: number, work: () => Promise<void> | void): Promise<number[]> {
  const times: number[] = [];
  for (let round = 0; round < rounds; round++) {
    const start = Date.now();
    await work();
    times.push(Date.now() - start);
  }
  return times;
}

/** The renderer taking `body` to its last slice; nothing pauses it (no page waits). */
function render(body: string, job: number): Promise<void> {
  return new Promise((resolve, reject) => {
    const rendering = new PageRendering(
      (message: FromRenderer) => {
        if (message.type === "done") resolve();
        else if (message.type === "failed") reject(new Error(message.message));
      },
      () => Promise.resolve(),
    );
    rendering.receive({ type: "render", job, body, conflicts: false });
  });
}

async function compare(body: string, rounds: number): Promise<string> {
  let job = 0;
  const own = median(await timed(OWN_PATTERN_ROUNDS, () => void marked.parse(body, { gfm: true, async: false })));
  await timed(WARM_UP_ROUNDS, () => render(body, ++job));
  const renderer = median(await timed(rounds, () => render(body, ++job)));
  return [
    `Markdown of ${body.length} characters in the web view's script engine alone, median ms:`,
    `  the reader with its own patterns (baseline, ${OWN_PATTERN_ROUNDS} rounds)  ${own.toFixed(0).padStart(7)}`,
    `  the reading view's renderer (${rounds} rounds)                 ${renderer.toFixed(0).padStart(7)}   ratio ${(renderer / own).toFixed(3)}x`,
  ].join("\n");
}

// The runner calls `run` and prints its answer once the engine has run every pending job: the
// answer is filled in by then, as nothing here waits for a timer.
const answer = { text: "" };
(globalThis as { run?: (body: string, rounds: number) => { toString(): string } }).run = (body, rounds) => {
  compare(body, rounds).then(
    (text) => (answer.text = text),
    (error: unknown) => (answer.text = `failed: ${String(error)}`),
  );
  return { toString: () => answer.text };
};
