// The text a sketch block hands its visual editor, and what the editor's text gives back.

export interface SketchBlockAttrs {
  code: string;
  name: string | null;
}

/** The block's code wrapped in its fence: "```fendra:<name>" with a name, else "```fendra". */
export function editorTextOf({ code, name }: SketchBlockAttrs): string {
  return "```" + (name ? `fendra:${name}` : "fendra") + "\n" + code + "\n```";
}

// One fence: the opening line, the body up to the last closing fence, and only blanks after it.
const ONE_FENCE = /^```fendra(?::([^\n`]*))?\n([\s\S]*)\n```\s*$/;

/** The block's attributes from an editor text: the fence's body and name, else the text whole. */
export function attrsFromEditorText(text: string): SketchBlockAttrs {
  const trimmed = text.trim();
  const fence = ONE_FENCE.exec(trimmed);
  if (!fence) return { code: trimmed, name: null };
  return { code: fence[2]!, name: fence[1]?.trim() || null };
}

/** Whether two texts say the same once blanks at their ends are left aside. */
export function sameSketchText(a: string, b: string): boolean {
  return a.trim() === b.trim();
}
