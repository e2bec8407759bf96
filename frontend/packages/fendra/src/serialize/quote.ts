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
