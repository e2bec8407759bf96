// Setting one attribute of an item. Keys the reader takes out of a statement (flex-item and
// container attributes) go through the reader's own checks onto the item's fields, so the text
// written afterwards always reads back as the same tree.
import type { AttrValue, ComponentInstance, SketchElement } from "../model/types";
import { hasOwn, NAME_PATTERN, NAME_PATTERN_TEXT, setOwn } from "../model/names";
import { attrValue, takeContainer, takeFlexItem, type AttrBag } from "../parse/attributes";
import { FendraParseError } from "../parse/errors";

const FLEX_FIELDS: Record<string, string> = {
  grow: "grow",
  shrink: "shrink",
  basis: "basis",
  "align-self": "alignSelf",
  "min-w": "minW",
  "min-h": "minH",
  "max-w": "maxW",
  "max-h": "maxH",
};
const CONTAINER_FIELDS = ["direction", "justify", "align", "wrap", "gap", "padding"];

export type AttrTarget = SketchElement | ComponentInstance;

/** Applies the change, or returns why it was refused (the item is then unchanged). */
export function applyAttr(item: AttrTarget, key: string, value: AttrValue | undefined): string | undefined {
  if (!NAME_PATTERN.test(key)) return `Invalid attribute name "${key}" (must match ${NAME_PATTERN_TEXT})`;
  if (key === "id") return "The id of an item cannot be set as an attribute";
  if (typeof value === "number" && !Number.isFinite(value)) return `'${key}' must be a finite number, got "${value}"`;
  const isElement = item.kind === undefined;
  // A label read from a `text` statement keeps such keys as plain attributes.
  const plainAlready = isElement && hasOwn(item.attrs, key);
  if (hasOwn(FLEX_FIELDS, key) && !plainAlready) {
    return setField(item, FLEX_FIELDS[key], key, value, (bag) => takeFlexItem(bag, ref(key, value)));
  }
  if (isElement && CONTAINER_FIELDS.includes(key) && !plainAlready) {
    return setField(item, key, key, value, (bag) => takeContainer(bag, ref(key, value), item.type, true));
  }
  if (isElement) {
    if (value === undefined) delete item.attrs[key];
    else setOwn(item.attrs, key, typeof value === "number" ? value : attrValue(value));
  } else if (value === undefined) {
    delete item.params[key];
  } else {
    setOwn(item.params, key, String(value));
  }
  return undefined;
}

const ref = (key: string, value: AttrValue | undefined) => ({ line: 1, source: `${key}=${value ?? ""}` });

function setField(
  item: AttrTarget,
  field: string,
  key: string,
  value: AttrValue | undefined,
  read: (bag: AttrBag) => object,
): string | undefined {
  const target = item as unknown as Record<string, unknown>;
  if (value === undefined) {
    delete target[field];
    return undefined;
  }
  try {
    const props = read(new Map([[key, String(value)]])) as Record<string, unknown>;
    target[field] = props[field];
    return undefined;
  } catch (e) {
    if (e instanceof FendraParseError) return e.message;
    throw e;
  }
}
