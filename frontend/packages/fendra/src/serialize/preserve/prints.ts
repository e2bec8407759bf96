// What the text says of an item, arrow or definition, as a string to compare: a part whose print
// is as it was when the text was read is written back as the user wrote it.
import type { ComponentDef, SketchArrow, SketchItem } from "../../model/types";

/** Fields that layout and expansion fill in; the text says nothing of them. */
const DERIVED = new Set(["computed", "expanded"]);

function plain(item: SketchItem, withChildren: boolean): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(item)) {
    if (DERIVED.has(key)) continue;
    if (key === "children") {
      if (withChildren) out.children = (value as SketchItem[]).map((c) => plain(c, true));
      else out.hasChildren = true;
    } else if (key === "slots") {
      out.slots = Object.fromEntries(Object.entries(value as Record<string, SketchItem[]>).map(([name, items]) => [name, items.map((c) => plain(c, true))]));
    } else {
      out[key] = value;
    }
  }
  return out;
}

/** An item without its children (a call with its slot content, which it is written with). */
export const itemPrint = (item: SketchItem): string => JSON.stringify(plain(item, false));

export const arrowPrint = (a: SketchArrow): string => JSON.stringify([a.from, a.to, a.label ?? null]);

/** A definition's header: name, parameters, shell and defaults. */
export const headerPrint = (def: ComponentDef): string => JSON.stringify([def.name, def.params, def.shell ?? null, def.defaults ?? null]);
