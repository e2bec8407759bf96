import type { Mark, Node as PMNode } from "@tiptap/pm/model";
import { isHint } from "./markdownHints";

function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  return JSON.stringify(a) === JSON.stringify(b);
}

function sameAttrs(a: Record<string, unknown>, b: Record<string, unknown>): boolean {
  for (const key of new Set([...Object.keys(a), ...Object.keys(b)])) {
    if (!isHint(key) && !sameValue(a[key], b[key])) return false;
  }
  return true;
}

function attrsKey(attrs: Record<string, unknown>): string {
  return JSON.stringify(Object.keys(attrs).filter((key) => !isHint(key)).sort().map((key) => [key, attrs[key]]));
}

function marksKey(marks: readonly Mark[]): string {
  return marks.map((mark) => `${mark.type.name}${attrsKey(mark.attrs)}`).join("|");
}

const BLANK = /[ \t\r\n\f]/;

/**
 * A text block's inline children as a reading of its HTML gives them: a run of blanks is one
 * blank, and there is none at the block's start, after a line break or at its end. A page's
 * Markdown holds no more than that, so two blanks typed side by side read back as one.
 */
function asRead(node: PMNode): PMNode[] {
  const children: PMNode[] = [];
  let afterBlank = true;
  node.forEach((child) => {
    if (!child.isText) {
      afterBlank = child.type.name === "hardBreak";
      children.push(child);
      return;
    }
    let text = "";
    for (const char of child.text ?? "") {
      const blank = BLANK.test(char);
      if (!blank) text += char;
      else if (!afterBlank) text += " ";
      afterBlank = blank;
    }
    if (text) children.push(child.type.schema.text(text, child.marks));
  });
  const last = children.at(-1);
  if (last?.isText && last.text?.endsWith(" ")) {
    children.pop();
    if (last.text.length > 1) children.push(last.type.schema.text(last.text.slice(0, -1), last.marks));
  }
  return children;
}

/**
 * The inline content of a text block as runs: text with the same marks is one run, however the
 * editor split it (marks that differ only in how they were written split text).
 */
function inlineRuns(node: PMNode, read: boolean): string[] {
  const runs: string[] = [];
  let text = "";
  let marks: string | null = null;
  const flush = () => {
    if (marks !== null) runs.push(`${marks}\u0000${text}`);
    text = "";
    marks = null;
  };
  const children = read && node.type.whitespace !== "pre" ? asRead(node) : node.children;
  for (const child of children) {
    if (child.isText) {
      const key = marksKey(child.marks);
      if (key !== marks) flush();
      marks = key;
      text += child.text ?? "";
      continue;
    }
    flush();
    runs.push(`${child.type.name}${attrsKey(child.attrs)}${marksKey(child.marks)}`);
  }
  flush();
  return runs;
}

/**
 * Whether two nodes hold the same content: what a reader sees, leaving out the hints of how
 * it was written. Parts both share are not looked into. `read`: blanks count as a reading of the
 * page's Markdown would give them.
 */
export function sameContent(a: PMNode, b: PMNode, read = false): boolean {
  if (a === b) return true;
  if (a.type !== b.type || !sameAttrs(a.attrs, b.attrs)) return false;
  if (a.isText) return a.text === b.text && marksKey(a.marks) === marksKey(b.marks);
  if (a.isTextblock) {
    const runsA = inlineRuns(a, read);
    const runsB = inlineRuns(b, read);
    return runsA.length === runsB.length && runsA.every((run, i) => run === runsB[i]);
  }
  if (a.childCount !== b.childCount) return false;
  for (let i = 0; i < a.childCount; i++) if (!sameContent(a.child(i), b.child(i), read)) return false;
  return true;
}
