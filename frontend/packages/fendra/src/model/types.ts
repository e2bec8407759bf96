// The parsed sketch tree. Every other module of the package works on these shapes.

export type AttrValue = number | string;
/** Attribute name to value, in the order the statement gave them. */
export type Attrs = Record<string, AttrValue>;

export interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
}

export type Direction = "row" | "col";
export type Justify = "start" | "middle" | "end" | "between" | "around" | "evenly";
export type Align = "start" | "middle" | "end" | "stretch";
export type Wrap = "nowrap" | "wrap" | "wrap-reverse";
export type AlignSelf = "auto" | "start" | "middle" | "end" | "stretch";
export type Size = number | "auto";

/** How an item behaves inside a flex container; each field only when given. */
export interface FlexItemProps {
  grow?: number;
  shrink?: number;
  basis?: Size;
  alignSelf?: AlignSelf;
  minW?: number;
  minH?: number;
  maxW?: number;
  maxH?: number;
}

/** A plain element: one of the built-in types at page pixels. */
export interface SketchElement extends FlexItemProps {
  kind?: undefined;
  id: string;
  type: string;
  x: number;
  y: number;
  /** 0 when the text said auto. */
  w: number;
  h: number;
  label: string;
  note?: string;
  attrs: Attrs;
  direction?: Direction;
  gap?: number;
  padding?: number;
  justify?: Justify;
  align?: Align;
  wrap?: Wrap;
  /** Present when the statement opened a children block. */
  children?: SketchItem[];
  computed?: Box;
}

/** A `row` or `col` statement. */
export interface FlexContainer extends FlexItemProps {
  kind: "flex-container";
  id: string;
  direction: Direction;
  x: number;
  y: number;
  w: Size;
  h: Size;
  padding: number;
  gap: number;
  justify: Justify;
  align: Align;
  wrap: Wrap;
  children: SketchItem[];
  computed?: Box;
}

/** A call of a component, with its body instantiated at page coordinates. */
export interface ComponentInstance extends FlexItemProps {
  kind: "component-instance";
  id: string;
  componentName: string;
  x: number;
  y: number;
  w: Size;
  h: Size;
  params: Record<string, string>;
  expanded: SketchItem[];
  /** Items the call site supplied, by slot name; the default slot is "". */
  slots?: Record<string, SketchItem[]>;
  computed?: Box;
}

/** Where a component body takes the call site's items; only in component bodies. */
export interface SlotMarker {
  kind: "slot";
  name?: string;
}

export type SketchItem = SketchElement | FlexContainer | ComponentInstance | SlotMarker;

export interface SketchArrow {
  kind: "arrow";
  id: string;
  from: string;
  to: string;
  label?: string;
}

export interface ComponentShell {
  direction: Direction;
  padding: number;
  gap: number;
  justify: Justify;
  align: Align;
  wrap: Wrap;
}

export interface ComponentDefaults extends FlexItemProps {
  w?: Size;
  h?: Size;
}

export interface ComponentDef {
  name: string;
  params: string[];
  /** The items first, then the arrows. */
  body: (SketchItem | SketchArrow)[];
  shell?: ComponentShell;
  defaults?: ComponentDefaults;
}

export interface SketchPage {
  /** "p" and the page's index. */
  id: string;
  name: string;
  elements: SketchItem[];
  arrows: SketchArrow[];
}

export interface SketchDoc {
  pages: SketchPage[];
  /** Components defined in the text itself, in order of definition. */
  components: ComponentDef[];
}
