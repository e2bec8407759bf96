// Component-wide changes to a document: every call of a component, wherever it stands.
import type { ComponentInstance, SketchArrow, SketchDoc, SketchItem } from "../model/types";
import { innerItems, isPlaced, walkDeep, walkInstances } from "./items";

const bodyItems = (body: readonly (SketchItem | SketchArrow)[]): SketchItem[] =>
  body.filter((i): i is SketchItem => i.kind !== "arrow");

/** Calls of the component on the pages (by the instance walk) and in other components' bodies. */
export function countCalls(doc: SketchDoc, name: string): number {
  let n = 0;
  for (const page of doc.pages) for (const c of walkInstances(page.elements)) if (c.componentName === name) n++;
  for (const def of doc.components) {
    if (def.name === name) continue;
    for (const c of walkInstances(bodyItems(def.body))) if (c.componentName === name) n++;
  }
  return n;
}

/**
 * Removes every call of the component from the pages and the other bodies, with the arrows that
 * touch anything removed. Returns the removed ids and whether a body changed.
 */
export function removeCalls(doc: SketchDoc, name: string): { removed: Set<string>; bodiesChanged: boolean } {
  const removed = new Set<string>();
  const prune = (items: SketchItem[]): SketchItem[] => {
    const kept = items.filter((item) => {
      if (item.kind === "component-instance" && item.componentName === name) {
        for (const inner of walkDeep([item])) if (isPlaced(inner)) removed.add(inner.id);
        return false;
      }
      return true;
    });
    for (const item of kept) {
      if (item.kind === "flex-container") item.children = prune(item.children);
      else if (item.kind === undefined && item.children) item.children = prune(item.children);
    }
    return kept;
  };
  for (const page of doc.pages) {
    page.elements = prune(page.elements);
    page.arrows = page.arrows.filter((a) => !removed.has(a.from) && !removed.has(a.to));
  }
  let bodiesChanged = false;
  for (const def of doc.components) {
    if (def.name === name) continue;
    const before = removed.size;
    const items = prune(bodyItems(def.body));
    if (removed.size === before) continue;
    bodiesChanged = true;
    const arrows = def.body.filter((i): i is SketchArrow => i.kind === "arrow");
    def.body = [...items, ...arrows.filter((a) => !removed.has(a.from) && !removed.has(a.to))];
  }
  return { removed, bodiesChanged };
}

/** Every call in the document: expansions, bodies and the slot content of call sites included. */
function* everyCall(doc: SketchDoc): Generator<ComponentInstance> {
  const lists = [...doc.pages.map((p) => p.elements), ...doc.components.map((d) => bodyItems(d.body))];
  for (const items of lists) {
    for (const item of walkDeep(items)) if (item.kind === "component-instance") yield item;
    for (const item of items) yield* slotCalls(item);
  }
}

/** Calls inside the slot content a call site supplied, which the deep walk does not reach. */
function* slotCalls(item: SketchItem): Generator<ComponentInstance> {
  if (item.kind === "component-instance" && item.slots) {
    for (const items of Object.values(item.slots)) {
      for (const inner of walkDeep(items)) if (inner.kind === "component-instance") yield inner;
      for (const inner of items) yield* slotCalls(inner);
    }
  }
  for (const inner of innerItems(item)) yield* slotCalls(inner);
}

export function renameCalls(doc: SketchDoc, from: string, to: string): void {
  for (const call of everyCall(doc)) if (call.componentName === from) call.componentName = to;
}

/** Drops parameters the component no longer has from its calls on every page, at any depth. */
export function dropParams(doc: SketchDoc, name: string, keep: readonly string[]): void {
  for (const page of doc.pages) {
    for (const item of walkDeep(page.elements)) {
      if (item.kind !== "component-instance" || item.componentName !== name) continue;
      for (const key of Object.keys(item.params)) if (!keep.includes(key)) delete item.params[key];
    }
  }
}
