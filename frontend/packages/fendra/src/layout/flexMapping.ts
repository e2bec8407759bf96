// The sketch's flex words in the engine's terms. Yoga's own defaults differ from the web's
// (column direction, no shrinking, lines packed at the start), so every value is set explicitly.
import type { Node, Yoga } from "yoga-layout/load";
import type { Align, AlignSelf, Direction, FlexItemProps, Justify, Size, Wrap } from "../model/types";

export interface ContainerSettings {
  direction: Direction;
  justify: Justify;
  align: Align;
  wrap: Wrap;
  gap: number;
  /** Per edge, already including a container type's inset. */
  padding: { top: number; right: number; bottom: number; left: number };
}

export function defaultAlign(direction: Direction): Align {
  return direction === "row" ? "middle" : "start";
}

function justifyOf(y: Yoga, justify: Justify | undefined) {
  switch (justify) {
    case "middle":
      return y.JUSTIFY_CENTER;
    case "end":
      return y.JUSTIFY_FLEX_END;
    case "between":
      return y.JUSTIFY_SPACE_BETWEEN;
    case "around":
      return y.JUSTIFY_SPACE_AROUND;
    case "evenly":
      return y.JUSTIFY_SPACE_EVENLY;
    default:
      return y.JUSTIFY_FLEX_START;
  }
}

function alignOf(y: Yoga, align: Align | AlignSelf | undefined) {
  switch (align) {
    case "middle":
      return y.ALIGN_CENTER;
    case "end":
      return y.ALIGN_FLEX_END;
    case "stretch":
      return y.ALIGN_STRETCH;
    case "auto":
      return y.ALIGN_AUTO;
    default:
      return y.ALIGN_FLEX_START;
  }
}

function wrapOf(y: Yoga, wrap: Wrap | undefined) {
  if (wrap === "wrap") return y.WRAP_WRAP;
  if (wrap === "wrap-reverse") return y.WRAP_WRAP_REVERSE;
  return y.WRAP_NO_WRAP;
}

const finiteNonNegative = (n: unknown): n is number => typeof n === "number" && Number.isFinite(n) && n >= 0;
const positive = (n: unknown): n is number => typeof n === "number" && Number.isFinite(n) && n > 0;

/** What every node gets, container or leaf: the box model of a drawn element. */
export function setBoxBasics(y: Yoga, node: Node, w: Size | undefined, h: Size | undefined): void {
  node.setBoxSizing(y.BOX_SIZING_BORDER_BOX);
  node.setPositionType(y.POSITION_TYPE_RELATIVE);
  if (positive(w)) node.setWidth(w);
  else node.setWidthAuto();
  if (positive(h)) node.setHeight(h);
  else node.setHeightAuto();
}

export function setSizeLimits(node: Node, item: FlexItemProps): void {
  if (finiteNonNegative(item.minW)) node.setMinWidth(item.minW);
  if (finiteNonNegative(item.minH)) node.setMinHeight(item.minH);
  if (finiteNonNegative(item.maxW)) node.setMaxWidth(item.maxW);
  if (finiteNonNegative(item.maxH)) node.setMaxHeight(item.maxH);
}

/** How a child behaves in its parent's line; the web's defaults where the text says nothing. */
export function setFlexItem(y: Yoga, node: Node, item: FlexItemProps): void {
  node.setFlexGrow(finiteNonNegative(item.grow) ? item.grow : 0);
  node.setFlexShrink(finiteNonNegative(item.shrink) ? item.shrink : 1);
  if (finiteNonNegative(item.basis)) node.setFlexBasis(item.basis);
  else node.setFlexBasisAuto();
  node.setAlignSelf(alignOf(y, item.alignSelf ?? "auto"));
}

export function setContainer(y: Yoga, node: Node, s: ContainerSettings): void {
  node.setFlexDirection(s.direction === "row" ? y.FLEX_DIRECTION_ROW : y.FLEX_DIRECTION_COLUMN);
  node.setJustifyContent(justifyOf(y, s.justify));
  node.setAlignItems(alignOf(y, s.align));
  node.setFlexWrap(wrapOf(y, s.wrap));
  // Wrapped lines share the cross size as on the web.
  node.setAlignContent(y.ALIGN_STRETCH);
  node.setGap(y.GUTTER_ALL, positive(s.gap) ? s.gap : 0);
  setPadding(y, node, s.padding);
}

export function setPadding(y: Yoga, node: Node, p: ContainerSettings["padding"]): void {
  node.setPadding(y.EDGE_TOP, p.top);
  node.setPadding(y.EDGE_RIGHT, p.right);
  node.setPadding(y.EDGE_BOTTOM, p.bottom);
  node.setPadding(y.EDGE_LEFT, p.left);
}

/** Children of an element without a direction sit where the text put them, packed at the start. */
export function setFreeformContainer(y: Yoga, node: Node, padding: ContainerSettings["padding"]): void {
  node.setFlexDirection(y.FLEX_DIRECTION_COLUMN);
  node.setJustifyContent(y.JUSTIFY_FLEX_START);
  node.setAlignItems(y.ALIGN_FLEX_START);
  node.setFlexWrap(y.WRAP_NO_WRAP);
  node.setAlignContent(y.ALIGN_FLEX_START);
  node.setGap(y.GUTTER_ALL, 0);
  setPadding(y, node, padding);
}

export function uniformPadding(n: number): ContainerSettings["padding"] {
  const v = positive(n) ? n : 0;
  return { top: v, right: v, bottom: v, left: v };
}
