// Lifting a selection of top-level items into a new component: the body and the call that
// replaces them on the page.
import type { ComponentDef, ComponentInstance, SketchItem, SketchPage } from "../model/types";
import { cleanParams, ComponentMutationError } from "./componentErrors";
import { cloneItem, isPlaced, itemBox, walkDeep, type PlacedItem } from "./items";

export interface Promotion {
  def: ComponentDef;
  call: ComponentInstance;
  /** The ids that leave the page, in page order. */
  lifted: Set<string>;
}

const REFERENCE = /\$\{([A-Za-z_][A-Za-z0-9_]*)\}|\$([A-Za-z_][A-Za-z0-9_]*)/g;

export function planPromotion(
  page: SketchPage,
  ids: readonly string[],
  name: string,
  params: readonly string[] | undefined,
  callId: string,
): Promotion {
  const wanted = new Set(ids);
  for (const id of wanted) {
    if (!page.elements.some((i) => isPlaced(i) && i.id === id)) {
      throw new ComponentMutationError(
        `Cannot promote: item "${id}" is not a top-level element on the current page (nested items can't be lifted in v1)`,
      );
    }
  }
  const items = page.elements.filter((i): i is PlacedItem => isPlaced(i) && wanted.has(i.id));
  const boxes = items.map(itemBox);
  const x0 = Math.max(0, Math.floor(Math.min(...boxes.map((b) => b.x))));
  const y0 = Math.max(0, Math.floor(Math.min(...boxes.map((b) => b.y))));
  const w = Math.max(1, Math.ceil(Math.max(...boxes.map((b) => b.x + b.w)) - x0));
  const h = Math.max(1, Math.ceil(Math.max(...boxes.map((b) => b.y + b.h)) - y0));

  const body: SketchItem[] = items.map((item) => {
    const copy = cloneItem(item);
    // Children keep their written places: a row's are laid out anew, an element's are relative.
    copy.x = Math.max(0, item.x - x0);
    copy.y = Math.max(0, item.y - y0);
    if (copy.kind === "component-instance") copy.expanded = [];
    return copy;
  });
  const def: ComponentDef = {
    name,
    params: params === undefined ? [] : cleanParams(name, params),
    body,
  };
  if (params === undefined) def.params = cleanParams(name, referencedParams(body));
  const call: ComponentInstance = {
    kind: "component-instance",
    id: callId,
    componentName: name,
    x: x0,
    y: y0,
    w,
    h,
    params: {},
    expanded: [],
  };
  return { def, call, lifted: new Set(items.map((i) => i.id)) };
}

/** Parameter references in the order they first appear. */
function referencedParams(items: readonly SketchItem[]): string[] {
  const found: string[] = [];
  const scan = (text: string) => {
    for (const m of text.matchAll(REFERENCE)) {
      const p = m[1] ?? m[2];
      if (!found.includes(p)) found.push(p);
    }
  };
  for (const item of walkDeep(items)) {
    if (item.kind === "component-instance") Object.values(item.params).forEach(scan);
    else if (item.kind === undefined) {
      scan(item.label);
      if (item.note !== undefined) scan(item.note);
      for (const v of Object.values(item.attrs)) if (typeof v === "string") scan(v);
    }
  }
  return found;
}
