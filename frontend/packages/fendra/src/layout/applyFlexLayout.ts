// The layout pass: rows, columns, component shells and elements with children get their boxes
// from the flexbox engine; everything else keeps the coordinates written in the text.
import type { Node, Yoga } from "yoga-layout/load";
import type { ComponentDef, ComponentShell, SketchDoc, SketchElement, SketchItem } from "../model/types";
import { coordValue, sizeValue, type BoxedItem } from "./boxes";
import { currentEngine, discardEngine } from "./engine";
import {
  defaultAlign,
  setBoxBasics,
  setContainer,
  setFlexItem,
  setFreeformContainer,
  setSizeLimits,
  uniformPadding,
  type ContainerSettings,
} from "./flexMapping";
import { containerInsets } from "./insets";

export const LAYOUT_NOT_READY =
  "Fendra: applyFlexLayout() called before Yoga is ready. Call `await initYoga()` once at app start before laying out documents.";
export const PASS_NOT_READY =
  "Fendra: layout pass called before Yoga is ready. Call `await initYoga()` once at app start.";

export interface LayoutOptions {
  /**
   * Components beyond the document's own (imported ones), so calls of them find their shell.
   * The document's own definitions win over these, as they do when the text is parsed.
   */
  components?: readonly ComponentDef[];
}

type ShellLookup = (name: string) => ComponentShell | undefined;

interface Shift {
  dx: number;
  dy: number;
}

interface Built {
  node: Node;
  item: BoxedItem;
  children: Built[];
}

/** Lays out every page of the document in place and returns it. */
export function applyFlexLayout(doc: SketchDoc, options: LayoutOptions = {}): SketchDoc {
  const yoga = currentEngine();
  if (!yoga) throw new Error(LAYOUT_NOT_READY);
  const shells = shellLookup(doc, options);
  guarded(yoga, () => {
    for (const page of doc.pages) {
      clearComputed(page.elements);
      layoutTopLevel(yoga, page.elements, { dx: 0, dy: 0 }, shells);
    }
  });
  return doc;
}

/** Lays out one list of items (a page's, or a component body being edited) in place. */
export function layoutItems(items: SketchItem[], doc: SketchDoc, options: LayoutOptions = {}): void {
  const yoga = currentEngine();
  if (!yoga) throw new Error(PASS_NOT_READY);
  const shells = shellLookup(doc, options);
  guarded(yoga, () => {
    clearComputed(items);
    layoutTopLevel(yoga, items, { dx: 0, dy: 0 }, shells);
  });
}

function guarded(yoga: Yoga, run: () => void): void {
  try {
    run();
  } catch (error) {
    discardEngine(yoga);
    throw error;
  }
}

function shellLookup(doc: SketchDoc, options: LayoutOptions): ShellLookup {
  const table = new Map<string, ComponentDef>();
  for (const def of options.components ?? []) table.set(def.name, def);
  for (const def of doc.components) table.set(def.name, def);
  return (name) => table.get(name)?.shell;
}

/** Boxes from an earlier pass would hide items that moved out of a container. */
function clearComputed(items: readonly SketchItem[]): void {
  for (const item of items) {
    if (item.kind === "slot") continue;
    delete item.computed;
    if (item.kind === "flex-container") clearComputed(item.children);
    else if (item.kind === "component-instance") clearComputed(item.expanded);
    else if (item.children) clearComputed(item.children);
  }
}

const hasChildren = (el: SketchElement): el is SketchElement & { children: SketchItem[] } =>
  Array.isArray(el.children) && el.children.length > 0;

/**
 * Items that need a pass of their own. `shift` is how far the enclosing component calls were
 * moved by their parents' layout: their expansions carry the coordinates parsing gave them and
 * follow the call by that difference, applied exactly once here (flattening applies the same
 * difference to the plain elements, which get no box of their own).
 */
function layoutTopLevel(yoga: Yoga, items: readonly SketchItem[], shift: Shift, shells: ShellLookup): void {
  for (const item of items) {
    if (item.kind === "slot" || item.computed) continue;
    if (item.kind === "flex-container") runPass(yoga, item, shift, shells);
    else if (item.kind === "component-instance") {
      if (shells(item.componentName)) runPass(yoga, item, shift, shells);
      else layoutTopLevel(yoga, item.expanded, shift, shells);
    } else if (hasChildren(item)) runPass(yoga, item, shift, shells);
  }
}

function runPass(yoga: Yoga, root: BoxedItem, shift: Shift, shells: ShellLookup): void {
  const built = buildNode(yoga, root, true, shells);
  try {
    const w = sizeValue(root.w);
    const h = sizeValue(root.h);
    built.node.calculateLayout(w > 0 ? w : "auto", h > 0 ? h : "auto", yoga.DIRECTION_LTR);
    writeBack(yoga, built, coordValue(root.x) + shift.dx, coordValue(root.y) + shift.dy, shells);
  } finally {
    built.node.freeRecursive();
  }
}

function writeBack(yoga: Yoga, b: Built, x: number, y: number, shells: ShellLookup): void {
  const { node, item } = b;
  item.computed = { x, y, w: node.getComputedWidth(), h: node.getComputedHeight() };
  for (const child of b.children) {
    writeBack(yoga, child, x + child.node.getComputedLeft(), y + child.node.getComputedTop(), shells);
  }
  if (item.kind === "component-instance" && !shells(item.componentName)) {
    const moved = { dx: x - coordValue(item.x), dy: y - coordValue(item.y) };
    layoutTopLevel(yoga, item.expanded, moved, shells);
  }
}

function buildNode(yoga: Yoga, item: BoxedItem, isRoot: boolean, shells: ShellLookup): Built {
  const node = yoga.Node.create();
  const built: Built = { node, item, children: [] };
  try {
    setBoxBasics(yoga, node, item.w, item.h);
    setSizeLimits(node, item);
    if (!isRoot) setFlexItem(yoga, node, item);
    if (item.kind === "flex-container") {
      setContainer(yoga, node, containerOf(item));
      addChildren(yoga, built, item.children, shells);
    } else if (item.kind === "component-instance") {
      const shell = shells(item.componentName);
      if (shell) {
        setContainer(yoga, node, containerOf(shell));
        addChildren(yoga, built, item.expanded, shells);
      }
    } else if (hasChildren(item)) {
      buildElementContainer(yoga, built, item, shells);
    }
  } catch (error) {
    node.freeRecursive();
    throw error;
  }
  return built;
}

type ContainerWords = Pick<ContainerSettings, "direction" | "justify" | "align" | "wrap"> & { gap: number; padding: number };

function containerOf(c: ContainerWords): ContainerSettings {
  return {
    direction: c.direction,
    justify: c.justify ?? "start",
    align: c.align ?? defaultAlign(c.direction),
    wrap: c.wrap ?? "nowrap",
    gap: c.gap,
    padding: uniformPadding(c.padding),
  };
}

function buildElementContainer(yoga: Yoga, built: Built, el: SketchElement & { children: SketchItem[] }, shells: ShellLookup): void {
  const own = uniformPadding(el.padding ?? 0);
  const inset = containerInsets(el.type);
  const padding = {
    top: own.top + inset.top,
    right: own.right + inset.right,
    bottom: own.bottom + inset.bottom,
    left: own.left + inset.left,
  };
  if (el.direction) {
    setContainer(yoga, built.node, {
      direction: el.direction,
      justify: el.justify ?? "start",
      align: el.align ?? defaultAlign(el.direction),
      wrap: el.wrap ?? "nowrap",
      gap: el.gap ?? 0,
      padding,
    });
    addChildren(yoga, built, el.children, shells);
    return;
  }
  setFreeformContainer(yoga, built.node, padding);
  const children = addChildren(yoga, built, el.children, shells);
  // The engine measures absolute offsets from the padding edge; the text means the content box
  // (a card's children start below its header), so the padding is added to the offsets.
  for (const child of children) {
    child.node.setPositionType(yoga.POSITION_TYPE_ABSOLUTE);
    child.node.setPosition(yoga.EDGE_LEFT, padding.left + coordValue(child.item.x));
    child.node.setPosition(yoga.EDGE_TOP, padding.top + coordValue(child.item.y));
  }
}

function addChildren(yoga: Yoga, parent: Built, items: readonly SketchItem[], shells: ShellLookup): Built[] {
  const added: Built[] = [];
  for (const item of items) {
    if (item.kind === "slot") continue;
    const child = buildNode(yoga, item, false, shells);
    parent.node.insertChild(child.node, parent.node.getChildCount());
    parent.children.push(child);
    added.push(child);
  }
  return added;
}
