// The icon picker's catalogue rule and search, kept apart from the icon set so they can be tested
// on a small table and the set itself loads only when the picker opens.

export const ICON_RESULT_LIMIT = 200;

const COMPONENT_NAME = /^[A-Z][A-Za-z0-9]*$/;

function isComponent(value: unknown): boolean {
  // Icons are forwardRef objects; plain functions count as components too.
  return typeof value === "function" || (typeof value === "object" && value !== null && "$$typeof" in value);
}

/** Names of the icon set's own icon components, sorted the way people read them. */
export function catalogueNames(exports: Readonly<Record<string, unknown>>): string[] {
  return Object.keys(exports)
    .filter((name) => COMPONENT_NAME.test(name) && !name.endsWith("Icon") && !name.startsWith("Lucide"))
    .filter((name) => isComponent(exports[name]))
    .sort((a, b) => a.localeCompare(b));
}

export interface IconSearchResult {
  names: string[];
  footer: string;
}

export function searchIcons(catalogue: readonly string[], search: string): IconSearchResult {
  const needle = search.trim().toLowerCase();
  const names: string[] = [];
  for (const name of catalogue) {
    if (names.length === ICON_RESULT_LIMIT) break;
    if (needle === "" || name.toLowerCase().includes(needle)) names.push(name);
  }
  const footer =
    names.length === ICON_RESULT_LIMIT
      ? `Showing first ${ICON_RESULT_LIMIT} matches — keep typing to narrow`
      : `${names.length} ${names.length === 1 ? "icon" : "icons"}`;
  return { names, footer };
}
