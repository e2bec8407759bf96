// Page icons are named in front matter, in kebab case ("book-open") or in the icon set's
// component form ("BookOpen"). Names resolve against the icon set's own list, so the set itself
// is never part of the entry bundle: each icon is loaded on demand when a page shows it.
import dynamicIconImports from "lucide-react/dynamicIconImports";

export type PageIconName = keyof typeof dynamicIconImports & string;

/** "book-open", "book_open" or "book open" → "BookOpen". */
export function componentForm(name: string): string {
  return name
    .split(/[-_\s]+/)
    .filter((part) => part !== "")
    .map((part) => part.charAt(0).toUpperCase() + part.slice(1).toLowerCase())
    .join("");
}

function isOwnIconName(name: string): name is PageIconName {
  // Only the list's own names: "constructor" or "toString" are no icons.
  return Object.prototype.hasOwnProperty.call(dynamicIconImports, name);
}

let byComponent: Map<string, PageIconName> | undefined;

/** Component names as the icon set exports them, with its "…Icon" and "Lucide…" aliases. */
function componentNames(): Map<string, PageIconName> {
  if (byComponent) return byComponent;
  byComponent = new Map();
  for (const name of Object.keys(dynamicIconImports) as PageIconName[]) {
    const component = componentForm(name);
    for (const alias of [component, `${component}Icon`, `Lucide${component}`]) {
      if (!byComponent.has(alias)) byComponent.set(alias, name);
    }
  }
  return byComponent;
}

/** The icon a front-matter name stands for, or null (each caller picks its own fallback). */
export function resolvePageIcon(name: string | null | undefined): PageIconName | null {
  if (!name) return null;
  if (isOwnIconName(name)) return name;
  const components = componentNames();
  return components.get(name) ?? components.get(componentForm(name)) ?? null;
}

type IconModule = Awaited<ReturnType<(typeof dynamicIconImports)[PageIconName]>>;
export type LoadedIcon = IconModule["default"];

const loaded = new Map<PageIconName, LoadedIcon>();
const loading = new Map<PageIconName, Promise<LoadedIcon>>();

/** The icon's component once it has been loaded, so rows drawn again show it at once. */
export function loadedPageIcon(name: PageIconName): LoadedIcon | undefined {
  return loaded.get(name);
}

export function loadPageIcon(name: PageIconName): Promise<LoadedIcon> {
  const pending = loading.get(name);
  if (pending) return pending;
  const next = dynamicIconImports[name]().then((module) => {
    loaded.set(name, module.default);
    return module.default;
  });
  // A failed load may be tried again by the next row that asks.
  next.catch(() => loading.delete(name));
  loading.set(name, next);
  return next;
}
