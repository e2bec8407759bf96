// Instantiating a component body for one call.
import type { ComponentDef, ComponentInstance, SketchArrow, SketchItem } from "../model/types";
import { getOwn, setOwn } from "../model/names";
import { FendraParseError } from "./errors";
import { MAX_EXPANDED_ITEMS, MAX_NESTING_DEPTH, TOO_DEEP_MESSAGE, TOO_MANY_ITEMS_MESSAGE } from "./limits";
import { substitute, substituteAttrs, substituteTexts } from "./substitute";

export interface ExpansionBudget {
  remaining: number;
}

export interface Expander {
  table: ReadonlyMap<string, ComponentDef>;
  budget: ExpansionBudget;
}

export function newBudget(items = MAX_EXPANDED_ITEMS): ExpansionBudget {
  return { remaining: items };
}

interface Frame {
  dx: number;
  dy: number;
  prefix: string;
  params: Record<string, string>;
  slots: Record<string, SketchItem[]> | undefined;
  /** Components being expanded, for the cycle check. */
  chain: readonly string[];
  /** The chain of the call site, under which its slot content is expanded. */
  outerChain: readonly string[];
}

const isArrow = (item: SketchItem | SketchArrow): item is SketchArrow => item.kind === "arrow";

export function declaredSlots(def: ComponentDef): Set<string> {
  const names = new Set<string>();
  for (const item of def.body) if (item.kind === "slot") names.add(item.name ?? "");
  return names;
}

/**
 * The items of the component's body for this instance, at page coordinates and with ids prefixed
 * by the instance's id. `depth` is the instance's own nesting level.
 */
export function expandInstance(
  instance: ComponentInstance,
  chain: readonly string[],
  depth: number,
  expander: Expander,
): SketchItem[] {
  const name = instance.componentName;
  const def = expander.table.get(name);
  if (!def) throw new FendraParseError(`Unknown component "${name}"`);
  if (chain.includes(name)) {
    throw new FendraParseError(`Cyclic component reference: ${[...chain, name].join(" → ")}`);
  }
  if (instance.slots) {
    const declared = declaredSlots(def);
    for (const [slot, items] of Object.entries(instance.slots)) {
      if (items.length === 0 || declared.has(slot)) continue;
      const what = slot === "" ? "default slot" : `slot "${slot}"`;
      throw new FendraParseError(`Component "${name}" has no ${what} — call site supplied children for it`);
    }
  }
  const frame: Frame = {
    dx: instance.x,
    dy: instance.y,
    prefix: `${instance.id}.`,
    params: instance.params,
    slots: instance.slots,
    chain: [...chain, name],
    outerChain: chain,
  };
  const out: SketchItem[] = [];
  for (const item of def.body) if (!isArrow(item)) out.push(...copyItem(item, frame, depth + 1, expander));
  return out;
}

/** A copy without the box layout wrote (bodies being edited get laid out too). */
function withoutComputed<T extends { computed?: unknown }>(item: T): T {
  const copy = { ...item };
  if (copy.computed !== undefined) delete copy.computed;
  return copy;
}

function spend(depth: number, expander: Expander): void {
  if (depth > MAX_NESTING_DEPTH) throw new FendraParseError(TOO_DEEP_MESSAGE);
  if (--expander.budget.remaining < 0) throw new FendraParseError(TOO_MANY_ITEMS_MESSAGE);
}

function copyItem(item: SketchItem, f: Frame, depth: number, expander: Expander): SketchItem[] {
  if (item.kind === "slot") {
    const supplied = (f.slots && getOwn(f.slots, item.name ?? "")) ?? [];
    const slotFrame: Frame = { ...f, chain: f.outerChain };
    return supplied.flatMap((s) => copyItem(s, slotFrame, depth, expander));
  }
  spend(depth, expander);
  const rest = withoutComputed(item);
  const id = f.prefix + item.id;
  if (rest.kind === "component-instance") {
    const call: ComponentInstance = {
      ...rest,
      id,
      x: rest.x + f.dx,
      y: rest.y + f.dy,
      params: substituteTexts(rest.params, f.params),
      expanded: [],
    };
    if (rest.slots) call.slots = substituteSlots(rest.slots, f.params);
    call.expanded = expandInstance(call, f.chain, depth, expander);
    return [call];
  }
  if (rest.kind === "flex-container") {
    const children = rest.children.flatMap((c) => copyItem(c, f, depth + 1, expander));
    return [{ ...rest, id, x: rest.x + f.dx, y: rest.y + f.dy, children }];
  }
  const element = {
    ...rest,
    id,
    x: rest.x + f.dx,
    y: rest.y + f.dy,
    label: substitute(rest.label, f.params),
    attrs: substituteAttrs(rest.attrs, f.params),
  };
  if (rest.note !== undefined) element.note = substitute(rest.note, f.params);
  if (rest.children) {
    // Children of an element keep positions relative to it; they still get the prefix.
    const inner: Frame = { ...f, dx: 0, dy: 0 };
    element.children = rest.children.flatMap((c) => copyItem(c, inner, depth + 1, expander));
  }
  return [element];
}

/** A nested call's own slot content is body text of this component: substituted, not moved. */
function substituteSlots(slots: Record<string, SketchItem[]>, params: Record<string, string>): Record<string, SketchItem[]> {
  const out: Record<string, SketchItem[]> = {};
  for (const [name, items] of Object.entries(slots)) setOwn(out, name, items.map((i) => substituteItem(i, params)));
  return out;
}

function substituteItem(item: SketchItem, params: Record<string, string>): SketchItem {
  switch (item.kind) {
    case "slot":
      return item;
    case "component-instance":
      return {
        ...item,
        params: substituteTexts(item.params, params),
        ...(item.slots ? { slots: substituteSlots(item.slots, params) } : {}),
      };
    case "flex-container":
      return { ...item, children: item.children.map((c) => substituteItem(c, params)) };
    default: {
      const el = { ...item, label: substitute(item.label, params), attrs: substituteAttrs(item.attrs, params) };
      if (item.note !== undefined) el.note = substitute(item.note, params);
      if (item.children) el.children = item.children.map((c) => substituteItem(c, params));
      return el;
    }
  }
}
