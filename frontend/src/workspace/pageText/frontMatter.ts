// A page's front matter: an optional byte-order mark, then an optional block between "---" lines of
// flat `name: value` fields, then the Markdown body. The UI owns four names; everything else in
// the block (the nested sketch-import block, comments, list items, other tools' keys) belongs to
// someone else and is written back exactly as it was read.

export type FrontMatterFields = Record<string, string>;

export interface ParsedPage {
  fields: FrontMatterFields;
  body: string;
}

/** The names the UI writes, in the order it writes them. */
export const OWNED_FIELDS = ["title", "icon", "banner", "bannerPosition"] as const;

const BOM = "\uFEFF";
const FIELD_LINE = /^([A-Za-z0-9_-]+)[ \t]*:[ \t]*(.*)$/s;
// What the reader trims around the block. String.trim() also takes a byte-order mark and other
// spaces, which the reader keeps: judging lines by it would misplace the block's first field.
const BLANK = /^[ \t\r\n]*$/;
const isBlank = (text: string) => BLANK.test(text);

/** Where the block sits in a page text; null when the text has none. */
interface BlockLayout {
  bom: string;
  /** What follows the opening "---" on its own line (normally nothing, or "\r"). */
  openingRest: string;
  /** The raw lines between the opening and closing lines, each with its "\r" if it had one. */
  lines: string[];
  /** The line break the body lost after the closing dashes ("" at the end of the text). */
  closingBreak: string;
  body: string;
}

function layoutOf(text: string): BlockLayout | null {
  const bom = text.startsWith(BOM) ? BOM : "";
  const rest = bom ? text.slice(1) : text;
  if (!rest.startsWith("---")) return null;
  const close = rest.indexOf("\n---", 3);
  if (close < 0) return null;
  const pieces = rest.slice(3, close).split("\n");
  const afterDashes = rest.slice(close + 4);
  const closingBreak = afterDashes.startsWith("\r\n") ? "\r\n" : afterDashes.startsWith("\n") ? "\n" : "";
  return {
    bom,
    openingRest: pieces[0],
    lines: pieces.slice(1),
    closingBreak,
    body: afterDashes.slice(closingBreak.length),
  };
}

interface FieldLine {
  name: string;
  value: string;
}

function readFieldLine(rawLine: string): FieldLine | null {
  const line = rawLine.endsWith("\r") ? rawLine.slice(0, -1) : rawLine;
  const match = FIELD_LINE.exec(line);
  if (!match) return null;
  return { name: match[1], value: unquote(match[2].trim()) };
}

function unquote(value: string): string {
  const doubleQuoted = value.length >= 2 && value.startsWith('"') && value.endsWith('"');
  let inner = value;
  if (inner.startsWith('"') || inner.startsWith("'")) inner = inner.slice(1);
  if (inner.endsWith('"') || inner.endsWith("'")) inner = inner.slice(0, -1);
  return doubleQuoted ? inner.replace(/\\([\\"])/g, "$1") : inner;
}

export function parseFrontMatter(text: string): ParsedPage {
  const layout = layoutOf(text);
  if (!layout) return { fields: {}, body: text.startsWith(BOM) ? text.slice(1) : text };
  const block = [layout.openingRest, ...layout.lines].join("\n").replace(/^[ \t\r\n]+|[ \t\r\n]+$/g, "");
  // Built as own properties only, so a name such as "__proto__" is a field like any other.
  const fields = new Map<string, string>();
  for (const line of block.split("\n")) {
    const field = readFieldLine(line);
    if (field) fields.set(field.name, field.value);
  }
  return { fields: Object.fromEntries(fields), body: layout.body };
}

/** A value as one line, quoted where a reader would otherwise misread it. */
export function formatFieldValue(raw: string): string {
  const value = raw.replace(/\r\n|\r|\n/g, " ");
  const needsQuotes =
    /[:#]/.test(value) ||
    /^\s|\s$/.test(value) ||
    /^['"`!&*?|>%@]/.test(value) ||
    // A closing quotation mark would be taken off again when the page is read.
    /['"]$/.test(value);
  if (!needsQuotes) return value;
  return `"${value.replace(/\\/g, "\\\\").replace(/"/g, '\\"')}"`;
}

function orderedPairs(fields: FrontMatterFields): [string, string][] {
  const owned = OWNED_FIELDS as readonly string[];
  const others = Object.keys(fields)
    .filter((name) => !owned.includes(name))
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
  return [...owned, ...others]
    .filter((name) => Object.prototype.hasOwnProperty.call(fields, name) && fields[name])
    .map((name) => [name, fields[name]]);
}

function dropLeadingBreaks(body: string): string {
  return body.replace(/^(\r?\n)+/, "");
}

function freshPage(fields: FrontMatterFields, body: string): string {
  const pairs = orderedPairs(fields);
  if (pairs.length === 0) return dropLeadingBreaks(body);
  const lines = pairs.map(([name, value]) => `${name}: ${formatFieldValue(value)}`);
  return `---\n${lines.join("\n")}\n---\n\n${dropLeadingBreaks(body)}`;
}

/**
 * The page text for `fields` and `body`. Given `source`, the text the fields were read from,
 * its block is edited in place: lines whose value is unchanged stay byte for byte, a changed
 * field is rewritten on its own line, a cleared one is removed, a new one is added after the
 * owned fields; every line that is not a field stays where it was.
 */
export function serializeFrontMatter(fields: FrontMatterFields, body: string, source?: string): string {
  const layout = source === undefined ? null : layoutOf(source);
  if (!layout) {
    if (source === undefined) return freshPage(fields, body);
    const bom = source.startsWith(BOM) ? BOM : "";
    return bom + (orderedPairs(fields).length === 0 ? body : freshPage(fields, body));
  }
  const crlf = [layout.openingRest, ...layout.lines].some((line) => line.endsWith("\r"));
  const wanted = (name: string) =>
    Object.prototype.hasOwnProperty.call(fields, name) ? (fields[name] ?? "") : "";

  // The reader trims the block, so the first line with text counts without its indentation.
  const leading = /^[ \t\r\n]+/;
  const firstWithText = isBlank(layout.openingRest) ? layout.lines.findIndex((line) => !isBlank(line)) : -1;
  const parsed = layout.lines.map((line, index) => readFieldLine(index === firstWithText ? line.replace(leading, "") : line));
  const lastIndexOf = new Map<string, number>();
  parsed.forEach((field, index) => field && lastIndexOf.set(field.name, index));
  const current = new Map<string, string>();
  // A field written on the opening line itself ("---title: A") counts, as the reader trims it.
  const opening = readFieldLine(layout.openingRest.replace(leading, ""));
  let openingRest = layout.openingRest;
  if (opening) current.set(opening.name, opening.value);
  for (const [name, index] of lastIndexOf) current.set(name, parsed[index]!.value);
  let removedAny = false;
  if (opening && !lastIndexOf.has(opening.name) && current.get(opening.name) !== wanted(opening.name)) {
    openingRest = layout.openingRest.endsWith("\r") ? "\r" : "";
    current.delete(opening.name);
    removedAny = true;
  }

  const out: string[] = [];
  let lastOwnedAt = -1;
  layout.lines.forEach((line, index) => {
    const field = parsed[index];
    if (!field || current.get(field.name) === wanted(field.name)) {
      out.push(line);
    } else if (lastIndexOf.get(field.name) === index && wanted(field.name) !== "") {
      const end = line.endsWith("\r") ? "\r" : "";
      out.push(`${field.name}: ${formatFieldValue(wanted(field.name))}${end}`);
    } else {
      removedAny = true;
      return;
    }
    if (field && (OWNED_FIELDS as readonly string[]).includes(field.name)) lastOwnedAt = out.length - 1;
  });

  const end = crlf ? "\r" : "";
  const added = orderedPairs(fields).filter(([name]) => !current.has(name));
  const addedOwned = added.filter(([name]) => (OWNED_FIELDS as readonly string[]).includes(name));
  const addedOthers = added.filter(([name]) => !(OWNED_FIELDS as readonly string[]).includes(name));
  const line = ([name, value]: [string, string]) => `${name}: ${formatFieldValue(value)}${end}`;
  out.splice(lastOwnedAt + 1, 0, ...addedOwned.map(line));
  out.push(...addedOthers.map(line));

  if (removedAny && out.every(isBlank) && isBlank(openingRest)) {
    return dropLeadingBreaks(body);
  }
  // A closing line with nothing after it (the end of the text, or more dashes) gets a line break
  // only when a new body has to start on a line of its own.
  const breakAfter =
    layout.closingBreak || (body === layout.body || body === "" ? "" : crlf ? "\r\n" : "\n");
  const block = out.map((kept) => `\n${kept}`).join("");
  return `${layout.bom}---${openingRest}${block}\n---${breakAfter}${body}`;
}
