// Sketch fences of a page body: a line "```fendra" or "```fendra:<page name>" at the start of the
// text or after a line feed, and a body that runs to the first line feed followed by "```".

export interface SketchFence {
  body: string;
  /** The page name after "fendra:", or null. */
  name: string | null;
}

const OPENING = /^```fendra(?::([^`\n]*))?[ \t]*$/;

export function collectSketchFences(body: string): SketchFence[] {
  const fences: SketchFence[] = [];
  let pos = 0;
  while (pos <= body.length) {
    const lineEnd = body.indexOf("\n", pos);
    const line = body.slice(pos, lineEnd < 0 ? body.length : lineEnd).replace(/\r$/, "");
    const opening = OPENING.exec(line);
    if (lineEnd < 0) break;
    if (!opening) {
      pos = lineEnd + 1;
      continue;
    }
    const bodyStart = lineEnd + 1;
    // An empty body: the closing fence stands right on the next line.
    const close = body.startsWith("```", bodyStart) ? bodyStart - 1 : body.indexOf("\n```", bodyStart);
    if (close < 0) break;
    const name = opening[1]?.trim() || null;
    fences.push({ body: body.slice(bodyStart, Math.max(bodyStart, close)), name });
    const afterClose = body.indexOf("\n", close + 4);
    if (afterClose < 0) break;
    pos = afterClose + 1;
  }
  return fences;
}

/** A sketch text wrapped in a fence without a name, as the parser's imports take it. */
export function wrapInSketchFence(text: string): string {
  return "```fendra\n" + text.replace(/\n+$/, "") + "\n```";
}
