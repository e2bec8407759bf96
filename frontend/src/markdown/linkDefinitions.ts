// The link reference definitions of a long text, for rendering it piece by piece: every piece
// must see the definitions of the whole text (a reference at the top is often defined at the
// bottom), yet reading them all before the first piece would hold up the first screen of a page
// that defines hundreds. A piece's definitions are read the first time a label in it may need
// them.

// A definition line: up to three spaces, a bracketed label (not a footnote's) and a colon.
const DEFINITION = /^ {0,3}\[(?!\^)((?:[^\]\\\n]|\\.)+)\]:/;
const FENCE = /^ {0,3}(`{3,}|~{3,})/;

/**
 * The link reference definitions of a text, as their own lines: a definition stands after an
 * empty line, the text's start or another definition (one cannot interrupt a paragraph), outside
 * code fences; a title may follow on the next line.
 */
export function definitionLines(text: string): string {
  if (!text.includes("]:")) return "";
  const found: string[] = [];
  let fence: string | null = null;
  let previousAllows = true;
  let takingTitle = false;
  for (const line of text.split("\n")) {
    const opening = FENCE.exec(line);
    if (fence !== null) {
      if (opening && opening[1][0] === fence[0] && opening[1].length >= fence.length && /^\s*$/.test(line.slice(opening[0].length)))
        fence = null;
      previousAllows = false;
      continue;
    }
    if (opening) {
      fence = opening[1];
      previousAllows = takingTitle = false;
      continue;
    }
    if (takingTitle && /^\s+["'(]/.test(line)) {
      found.push(line);
      takingTitle = false;
      continue;
    }
    const isDefinition: boolean = previousAllows && DEFINITION.test(line);
    if (isDefinition) found.push(line);
    takingTitle = isDefinition;
    previousAllows = isDefinition || line.trim() === "";
  }
  return found.join("\n");
}

/**
 * A label as this index files it: looser than the reader's own matching (which trims, folds case
 * and collapses runs of white space), so a label the reader would match is always found.
 */
const fileKey = (label: string) => label.replace(/\s+/g, "").toLowerCase().toUpperCase().toLowerCase();

export class LinkDefinitions {
  /** Each definition's lines, in the text's order. */
  private readonly entries: string[] = [];
  private readonly byKey = new Map<string, number[]>();
  private readonly taken = new Set<number>();

  constructor(lines: string) {
    if (!lines) return;
    for (const line of lines.split("\n")) {
      const label = DEFINITION.exec(line)?.[1];
      if (label === undefined) {
        if (this.entries.length > 0) this.entries[this.entries.length - 1] += `\n${line}`;
        continue;
      }
      const key = fileKey(label);
      this.byKey.set(key, [...(this.byKey.get(key) ?? []), this.entries.length]);
      this.entries.push(line);
    }
  }

  /**
   * The lines of the definitions `piece` may use that were not handed out before, in the text's
   * order (so the first definition of a label still wins); empty when there are none.
   */
  takeFor(piece: string): string {
    if (this.taken.size === this.entries.length) return "";
    const wanted: number[] = [];
    // An escaped bracket can hide a label from the scan below: then every definition is read.
    if (/\\[[\]]/.test(piece)) {
      this.entries.forEach((_, index) => wanted.push(index));
    } else {
      for (const match of piece.matchAll(/\[([^[\]]*)\]/g)) wanted.push(...(this.byKey.get(fileKey(match[1])) ?? []));
    }
    const fresh = [...new Set(wanted)].filter((index) => !this.taken.has(index)).sort((a, b) => a - b);
    for (const index of fresh) this.taken.add(index);
    return fresh.map((index) => this.entries[index]).join("\n");
  }
}
