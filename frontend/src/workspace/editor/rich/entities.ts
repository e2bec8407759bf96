// HTML character references as Markdown reads them.

const decoded = new Map<string, string | null>();

/** The character(s) an entity such as "&copy;" or "&#169;" stands for, or null when none. */
export function decodeEntity(entity: string): string | null {
  const known = decoded.get(entity);
  if (known !== undefined) return known;
  let value: string | null = null;
  const numeric = /^&#([xX])?([0-9a-fA-F]+);$/.exec(entity);
  if (numeric) {
    const code = parseInt(numeric[2], numeric[1] ? 16 : 10);
    value = code === 0 || code > 0x10ffff ? "\ufffd" : String.fromCodePoint(code);
  } else {
    // The HTML parser knows the named references; a name it does not know stays as written.
    const holder = document.createElement("textarea");
    holder.innerHTML = entity;
    value = holder.value === entity ? null : holder.value;
  }
  decoded.set(entity, value);
  return value;
}

const ENTITY_AT = /&(?:#\d{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{1,31});/y;

/** The entity that starts at `at` in `text` and what it reads as, or null. */
export function entityAt(text: string, at: number): { length: number; value: string } | null {
  if (text[at] !== "&") return null;
  ENTITY_AT.lastIndex = at;
  const match = ENTITY_AT.exec(text);
  if (!match) return null;
  const value = decodeEntity(match[0]);
  return value === null ? null : { length: match[0].length, value };
}
