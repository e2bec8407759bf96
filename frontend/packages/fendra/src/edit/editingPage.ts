// The page that shows a component's body while the body is edited: not one of the document's
// pages, it stands in for them until the editor leaves the body.
import type { ComponentDef, SketchItem, SketchPage } from "../model/types";

const EDIT_PAGE_PREFIX = "__edit__";

export function editingPageOf(def: ComponentDef): SketchPage {
  return {
    id: EDIT_PAGE_PREFIX + def.name,
    name: `Editing: ${def.name}`,
    elements: def.body.filter((i): i is SketchItem => i.kind !== "arrow"),
    arrows: def.body.filter((i) => i.kind === "arrow"),
  };
}

/** The editing page under a component's new name, keeping the items shown on it. */
export function renamedEditingPage(page: SketchPage, name: string): SketchPage {
  return { ...page, id: EDIT_PAGE_PREFIX + name, name: `Editing: ${name}` };
}
