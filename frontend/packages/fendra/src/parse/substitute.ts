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

/** A fresh map with every text value substituted. */
export function substituteAttrs<T extends Attrs>(attrs: T, params: Record<string, string>): T {
  const out = {} as Record<string, unknown>;
  for (const k of Object.keys(attrs)) {
    const v = attrs[k];
    setOwn(out, k, typeof v === "string" ? substitute(v, params) : v);
  }
  return out as T;
}

export const substituteTexts: (texts: Record<string, string>, params: Record<string, string>) => Record<string, string> =
  substituteAttrs;
