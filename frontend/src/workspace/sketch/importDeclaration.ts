// The sketch imports a page declares in its front matter:
//
//   fendra:
//     import: [shared.md, "../common.md"]     (or one path, or "- path" lines below "import:")
//
// Only the first "fendra:" line with nothing after its colon counts; other keys under it are
// ignored.

const DASHES = /^---[ \t]*$/;

/** The front-matter lines and the body after them, or null lines when the page has none. */
export function splitFrontMatterLines(text: string): { lines: string[] | null; body: string } {
  const all = text.replace(/^\uFEFF/, "").split("\n");
  const strip = (line: string) => line.replace(/\r$/, "");
  if (all.length === 0 || !DASHES.test(strip(all[0]!))) return { lines: null, body: text };
  for (let i = 1; i < all.length; i++) {
    if (DASHES.test(strip(all[i]!))) {
      return { lines: all.slice(1, i).map(strip), body: all.slice(i + 1).join("\n") };
    }
  }
  return { lines: null, body: text };
}

/** A line without its comment: "#" outside single or double quotes starts one. */
function withoutComment(line: string): string {
  let quote: string | null = null;
  for (let i = 0; i < line.length; i++) {
    const ch = line[i]!;
    if (quote) {
      if (ch === quote) quote = null;
    } else if (ch === '"' || ch === "'") {
      quote = ch;
    } else if (ch === "#") {
      return line.slice(0, i);
    }
  }
  return line;
}

const indentOf = (line: string) => line.length - line.trimStart().length;

function unquote(path: string): string {
  const t = path.trim();
  if (t.length >= 2 && (t[0] === '"' || t[0] === "'") && t[t.length - 1] === t[0]) return t.slice(1, -1);
  return t;
}

function pathList(value: string): string[] {
  const v = value.trim();
  if (v.startsWith("[") && v.endsWith("]")) {
    return v
      .slice(1, -1)
      .split(",")
      .map(unquote)
      .filter((p) => p !== "");
  }
  const one = unquote(v);
  return one === "" ? [] : [one];
}

/** The import paths the page's front matter declares, in order (empty without a declaration). */
export function readSketchImports(text: string): string[] {
  const { lines } = splitFrontMatterLines(text);
  if (!lines) return [];
  const cleaned = lines.map(withoutComment);
  const start = cleaned.findIndex((l) => /^\s*fendra\s*:/.test(l));
  if (start < 0 || cleaned[start]!.replace(/^\s*fendra\s*:/, "").trim() !== "") return [];
  const baseIndent = indentOf(cleaned[start]!);
  const paths: string[] = [];
  for (let i = start + 1; i < cleaned.length; i++) {
    const line = cleaned[i]!;
    if (line.trim() === "") continue;
    if (indentOf(line) <= baseIndent) break;
    const match = /^\s*import\s*:(.*)$/.exec(line);
    if (!match) continue;
    if (match[1]!.trim() !== "") return pathList(match[1]!);
    const keyIndent = indentOf(line);
    for (let j = i + 1; j < cleaned.length; j++) {
      const item = cleaned[j]!;
      if (item.trim() === "") continue;
      if (indentOf(item) <= keyIndent) break;
      const dash = /^\s*-\s*(.*)$/.exec(item);
      if (!dash) break;
      const path = unquote(dash[1]!);
      if (path !== "") paths.push(path);
    }
    return paths;
  }
  return paths;
}
