// The text a sketch block hands its visual editor, and what the editor's text gives back. A block
// holds one fence's body, components and all: components made in the block live in that body,
// where the preview, the reading view and the next read find them.

export interface SketchBlockAttrs {
  code: string;
  name: string | null;
}

/** The block's code wrapped in its fence: "```fendra:<name>" with a name, else "```fendra". */
export function editorTextOf({ code, name }: SketchBlockAttrs): string {
  return "```" + (name ? `fendra:${name}` : "fendra") + "\n" + code + "\n```";
}

interface Fence {
  name: string | null;
  body: string;
}

const OPENING = /^```fendra(?::([^`]*))?$/;

/** The fences a text consists of, with nothing but blank lines between them; null otherwise. */
function fencesOf(text: string): Fence[] | null {
  const lines = text.split("\n");
  const fences: Fence[] = [];
  for (let i = 0; i < lines.length; i++) {
    if (lines[i].trim() === "") continue;
    const opening = OPENING.exec(lines[i].trimEnd());
    if (!opening) return null;
    let close = i + 1;
    while (close < lines.length && lines[close].trim() !== "```") close++;
    if (close >= lines.length) return null;
    fences.push({ name: opening[1]?.trim() || null, body: lines.slice(i + 1, close).join("\n") });
    i = close;
  }
  return fences.length > 0 ? fences : null;
}

/** A fence of component definitions only, as a writer that keeps them apart puts them. */
function definesOnly(fence: Fence): boolean {
  const first = fence.body.split("\n").find((l) => l.trim() !== "" && !l.trim().startsWith("#"));
  return fence.name === null && first !== undefined && /^\s*component\s/.test(first);
}

/**
 * The block's attributes from an editor text: the fence's body and name. Definitions in fences of
 * their own join the page's fence, ahead of it; any other text becomes the code whole.
 */
export function attrsFromEditorText(text: string): SketchBlockAttrs {
  const trimmed = text.trim();
  const fences = fencesOf(trimmed);
  if (!fences) return { code: trimmed, name: null };
  if (fences.length === 1) return { code: fences[0].body, name: fences[0].name };
  const pages = fences.filter((f) => !definesOnly(f));
  if (pages.length !== 1) return { code: trimmed, name: null };
  const definitions = fences.filter(definesOnly).map((f) => f.body);
  return { code: [...definitions, pages[0].body].join("\n\n"), name: pages[0].name };
}

/** Whether two texts say the same once blanks at their ends are left aside. */
export function sameSketchText(a: string, b: string): boolean {
  return a.trim() === b.trim();
}
