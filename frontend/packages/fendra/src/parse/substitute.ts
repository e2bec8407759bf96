// Parameter references in component bodies.
import type { Attrs } from "../model/types";
import { getOwn, setOwn } from "../model/names";

const REFERENCE = /\$\{([A-Za-z_][A-Za-z0-9_]*)\}|\$([A-Za-z_][A-Za-z0-9_]*)/g;

/**
 * Replaces `${name}` and `$name` in one pass, so an inserted value that itself holds "$x" is
 * never substituted again. A parameter the call does not give becomes nothing.
 */
export function substitute(text: string, params: Record<string, string>): string {
  if (!text.includes("$")) return text;
  return text.replace(REFERENCE, (_m, braced: string | undefined, bare: string | undefined) => {
    return getOwn(params, (braced ?? bare) as string) ?? "";
  });
}

export function substituteAttrs(attrs: Attrs, params: Record<string, string>): Attrs {
  const out: Attrs = {};
  for (const [k, v] of Object.entries(attrs)) setOwn(out, k, typeof v === "string" ? substitute(v, params) : v);
  return out;
}

export function substituteTexts(texts: Record<string, string>, params: Record<string, string>): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [k, v] of Object.entries(texts)) setOwn(out, k, substitute(v, params));
  return out;
}
