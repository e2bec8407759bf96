// Which code blocks of a page are drawn as something other than code, and the sketch blocks'
// shared imports.
export type SpecialBlock =
  | { kind: "mermaid" }
  | { kind: "bpmn" }
  | { kind: "sketch"; page: string | undefined };

/** The kind of a code element from its language classes, or null for ordinary code. */
export function specialBlockKind(className: string | undefined): SpecialBlock | null {
  for (const name of (className ?? "").split(/\s+/)) {
    if (name === "language-mermaid") return { kind: "mermaid" };
    if (name === "language-bpmn") return { kind: "bpmn" };
    if (name === "language-fendra") return { kind: "sketch", page: undefined };
    if (name.startsWith("language-fendra:")) return { kind: "sketch", page: name.slice("language-fendra:".length) };
  }
  return null;
}

/** The texts of the sketch blocks in a body, in order. */
export function sketchBlockTexts(body: string): string[] {
  const texts: string[] = [];
  for (const match of body.matchAll(/^```fendra(?::[^\n`]*)?\n([\s\S]*?)\n```/gm)) texts.push(match[1]);
  return texts;
}

/**
 * What the sketch blocks of a page may use: the resolver's imports (when not empty), then every
 * sketch block of the page as a sketch fence. One list serves every block of the page, so its
 * components are parsed once for the page (a block's own components in it change nothing).
 */
export function pageSketchImports(resolved: string, blocks: readonly string[]): string[] {
  const texts = resolved ? [resolved] : [];
  for (const block of new Set(blocks)) texts.push("```fendra\n" + block + "\n```");
  return texts;
}
