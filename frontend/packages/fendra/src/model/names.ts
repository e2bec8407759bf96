// Naming rules shared by the reader, the writer and the linter.

/** Ids given by name (shorthand or id attribute), slot names and component names. */
export const NAME_PATTERN = /^[A-Za-z][A-Za-z0-9_-]*$/;
export const NAME_PATTERN_TEXT = "[A-Za-z][A-Za-z0-9_-]*";
/** Component parameter names, as `$name` can reference them. */
export const PARAM_PATTERN = /^[A-Za-z_][A-Za-z0-9_]*$/;

export const STATEMENT_KEYWORDS = ["element", "text", "arrow", "row", "col", "slot", "end"] as const;
export type StatementKeyword = (typeof STATEMENT_KEYWORDS)[number];

export function isStatementKeyword(word: string): word is StatementKeyword {
  return (STATEMENT_KEYWORDS as readonly string[]).includes(word);
}

/** The letter that generated ids carry for each kind of statement. */
export type IdKind = "e" | "c" | "f" | "a";

/** The id the reader gives the N-th counted statement of page P when it is not named. */
export function generatedId(pageIndex: number, kind: IdKind, counter: number): string {
  return `p${pageIndex}${kind}${counter}`;
}

/**
 * Sets a key as an own property even when it is "__proto__", so a user's attribute name can never
 * reach the prototype.
 */
export function setOwn<T>(map: Record<string, T>, key: string, value: T): void {
  if (key === "__proto__") Object.defineProperty(map, key, { value, enumerable: true, writable: true, configurable: true });
  else map[key] = value;
}

export function getOwn<T>(map: Record<string, T>, key: string): T | undefined {
  return Object.prototype.hasOwnProperty.call(map, key) ? map[key] : undefined;
}

export function hasOwn(map: object, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(map, key);
}
