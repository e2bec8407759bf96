// Numbers in sketch text. Number() alone would accept "Infinity", "" and " ", and a value that
// cannot be written back as the same number would break the round trip, so the forms are explicit.

const DECIMAL = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$/;
const RADIX = /^0(?:[xX][0-9a-fA-F]+|[oO][0-7]+|[bB][01]+)$/;

/** The finite number a text spells (surrounding blanks ignored), or undefined. */
export function readStrictNumber(text: string): number | undefined {
  const t = text.trim();
  if (!DECIMAL.test(t) && !RADIX.test(t)) return undefined;
  const n = Number(t);
  // -0 would not survive being written back as "0".
  return Number.isFinite(n) ? n + 0 : undefined;
}

export function isNonNegativeInteger(n: number | undefined): n is number {
  return n !== undefined && Number.isInteger(n) && n >= 0;
}
