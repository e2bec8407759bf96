// Small wording helpers shared by the git texts.

/** "a, b, c" for at most `shown` items, else the first ones and " (+N more)". */
export function shortList(items: readonly string[], shown = 3): string {
  const head = items.slice(0, shown).join(", ");
  return items.length > shown ? `${head} (+${items.length - shown} more)` : head;
}

/** "s" unless the count is exactly one. */
export function plural(count: number): string {
  return count === 1 ? "" : "s";
}
