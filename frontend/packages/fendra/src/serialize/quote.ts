// Writing texts so the tokenizer reads them back unchanged.
import type { AttrValue } from "../model/types";

export function quote(text: string): string {
  const body = text.replace(/\\/g, "\\\\").replace(/"/g, '\\"').replace(/\n/g, "\\n").replace(/\t/g, "\\t");
  return `"${body}"`;
}

/** A number in decimal; a text bare unless a blank, quote, backslash, line feed or tab needs quoting. */
export function writeValue(value: AttrValue): string {
  if (typeof value === "number") return String(value);
  return /[\s"\\]/.test(value) ? quote(value) : value;
}

/**
 * The name of a key=value token. A quoted part inside a bare token is joined in, so a name the
 * reader got from `a"b c"=1` goes back the same way; a name can never start with such a part,
 * since a token that begins with a quote is a quoted token.
 */
export function writeKey(key: string): string {
  const at = key.search(/[\s"]/);
  return at <= 0 ? key : key.slice(0, at) + quote(key.slice(at));
}

export function writeAttr(key: string, value: AttrValue): string {
  return `${writeKey(key)}=${writeValue(value)}`;
}
