// The key=value attributes of a statement, taken out of the bag in a fixed order.
import type { Align, AlignSelf, AttrValue, Direction, FlexItemProps, Justify, Wrap } from "../model/types";
import { NAME_PATTERN, NAME_PATTERN_TEXT, setOwn } from "../model/names";
import { errorAt, type LineRef } from "./errors";
import { readStrictNumber } from "./numbers";
import type { Token } from "./tokenize";

/** Raw attribute texts by key, in statement order. */
export type AttrBag = Map<string, string>;

export const quoteList = (values: readonly string[]): string => values.map((v) => `"${v}"`).join(", ");

export function namedIdMessage(name: string): string {
  return `Named id "${name}" must match ${NAME_PATTERN_TEXT}`;
}

/** Every unquoted token must be key=value; quoted tokens among the attributes are ignored. */
export function readAttrBag(tokens: readonly Token[], ref: LineRef): AttrBag {
  const bag: AttrBag = new Map();
  for (const token of tokens) {
    if (token.quoted) continue;
    const eq = token.value.indexOf("=");
    if (eq <= 0) throw errorAt(ref, `Expected key=value attribute, got "${token.value}"`);
    bag.set(token.value.slice(0, eq), token.value.slice(eq + 1));
  }
  return bag;
}

/** A value that is completely a number is stored as one. */
export function attrValue(raw: string): AttrValue {
  return readStrictNumber(raw) ?? raw;
}

export function takeId(bag: AttrBag, shorthand: string | undefined, ref: LineRef): string | undefined {
  const raw = bag.get("id");
  if (raw === undefined || readStrictNumber(raw) !== undefined) return shorthand;
  bag.delete("id");
  // A name that cannot be written back would make every later serialisation fail.
  if (!NAME_PATTERN.test(raw)) throw errorAt(ref, namedIdMessage(raw));
  if (shorthand !== undefined && shorthand !== raw) {
    throw errorAt(ref, `Conflicting ids: shorthand "${shorthand}" vs id="${raw}"`);
  }
  return raw;
}

const FLEX_NUMBERS = [
  ["grow", "grow"],
  ["shrink", "shrink"],
  ["min-w", "minW"],
  ["min-h", "minH"],
  ["max-w", "maxW"],
  ["max-h", "maxH"],
] as const;

export const ALIGN_SELF_VALUES: readonly AlignSelf[] = ["auto", "start", "middle", "end", "stretch"];

function nonNegative(raw: string): number | undefined {
  const n = readStrictNumber(raw);
  return n !== undefined && n >= 0 ? n : undefined;
}

export function takeFlexItem(bag: AttrBag, ref: LineRef): FlexItemProps {
  const props: FlexItemProps = {};
  for (const [key, field] of FLEX_NUMBERS) {
    const raw = bag.get(key);
    if (raw === undefined) continue;
    const n = nonNegative(raw);
    if (n === undefined) throw errorAt(ref, `'${key}' must be a non-negative number, got "${raw}"`);
    props[field] = n;
    bag.delete(key);
  }
  const basis = bag.get("basis");
  if (basis !== undefined) {
    const n = basis === "auto" ? "auto" : nonNegative(basis);
    if (n === undefined) throw errorAt(ref, `'basis' must be a non-negative number or "auto", got "${basis}"`);
    props.basis = n;
    bag.delete("basis");
  }
  const alignSelf = bag.get("align-self");
  if (alignSelf !== undefined) {
    if (!(ALIGN_SELF_VALUES as readonly string[]).includes(alignSelf)) {
      throw errorAt(ref, `'align-self' must be one of ${quoteList(ALIGN_SELF_VALUES)}; got "${alignSelf}"`);
    }
    props.alignSelf = alignSelf as AlignSelf;
    bag.delete("align-self");
  }
  return props;
}

export interface ContainerProps {
  direction?: Direction;
  justify?: Justify;
  align?: Align;
  wrap?: Wrap;
  gap?: number;
  padding?: number;
}

export const DIRECTION_VALUES: readonly Direction[] = ["row", "col"];
export const JUSTIFY_VALUES: readonly Justify[] = ["start", "middle", "end", "between", "around", "evenly"];
export const ALIGN_VALUES: readonly Align[] = ["start", "middle", "end", "stretch"];
export const WRAP_VALUES: readonly Wrap[] = ["nowrap", "wrap", "wrap-reverse"];

/** The layout a container gets for the attributes it was not given. */
export function containerLayout(c: ContainerProps, direction: Direction) {
  return {
    padding: c.padding ?? 0,
    gap: c.gap ?? 0,
    justify: c.justify ?? ("start" as Justify),
    align: c.align ?? ((direction === "row" ? "middle" : "start") as Align),
    wrap: c.wrap ?? ("nowrap" as Wrap),
  };
}

/** The container attributes; `direction` only where the owner may take one. */
export function takeContainer(bag: AttrBag, ref: LineRef, owner: string, withDirection: boolean): ContainerProps {
  const props: ContainerProps = {};
  const choice = <T extends string>(key: string, values: readonly T[]): T | undefined => {
    const raw = bag.get(key);
    if (raw === undefined) return undefined;
    if (!(values as readonly string[]).includes(raw)) {
      throw errorAt(ref, `'${owner}' attribute '${key}' must be one of ${quoteList(values)}; got "${raw}"`);
    }
    bag.delete(key);
    return raw as T;
  };
  const amount = (key: string): number | undefined => {
    const raw = bag.get(key);
    if (raw === undefined) return undefined;
    const n = nonNegative(raw);
    if (n === undefined) throw errorAt(ref, `'${owner}' attribute '${key}' must be a non-negative number, got "${raw}"`);
    bag.delete(key);
    return n;
  };
  const direction = withDirection ? choice("direction", DIRECTION_VALUES) : undefined;
  const justify = choice("justify", JUSTIFY_VALUES);
  const align = choice("align", ALIGN_VALUES);
  const wrap = choice("wrap", WRAP_VALUES);
  const gap = amount("gap");
  const padding = amount("padding");
  if (direction !== undefined) props.direction = direction;
  if (justify !== undefined) props.justify = justify;
  if (align !== undefined) props.align = align;
  if (wrap !== undefined) props.wrap = wrap;
  if (gap !== undefined) props.gap = gap;
  if (padding !== undefined) props.padding = padding;
  return props;
}

export function unknownAttributesMessage(owner: string, bag: AttrBag): string {
  return `Unknown '${owner}' attribute(s): ${quoteList([...bag.keys()])}`;
}

/** What is left, as a map of stored values. */
export function bagToAttrs(bag: AttrBag): Record<string, AttrValue> {
  const attrs: Record<string, AttrValue> = {};
  for (const [k, raw] of bag) setOwn(attrs, k, attrValue(raw));
  return attrs;
}

/** What is left, as texts exactly as written (parameters of a component call). */
export function bagToTexts(bag: AttrBag): Record<string, string> {
  const params: Record<string, string> = {};
  for (const [k, raw] of bag) setOwn(params, k, raw);
  return params;
}
