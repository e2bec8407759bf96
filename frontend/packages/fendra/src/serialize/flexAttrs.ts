// Flex-item attributes in their written order.
import type { FlexItemProps } from "../model/types";

export const FLEX_ATTRS: readonly (readonly [keyof FlexItemProps, string])[] = [
  ["grow", "grow"],
  ["shrink", "shrink"],
  ["basis", "basis"],
  ["alignSelf", "align-self"],
  ["minW", "min-w"],
  ["minH", "min-h"],
  ["maxW", "max-w"],
  ["maxH", "max-h"],
];

/** key=value for each flex-item field that is set and, when `except` is given, differs from it. */
export function flexParts(props: FlexItemProps, except?: FlexItemProps): string[] {
  const parts: string[] = [];
  for (const [field, key] of FLEX_ATTRS) {
    const v = props[field];
    if (v === undefined || (except !== undefined && except[field] === v)) continue;
    parts.push(`${key}=${v}`);
  }
  return parts;
}
