// Writing the statements of one page or component body.
import type {
  ComponentDef,
  ComponentInstance,
  FlexContainer,
  SketchArrow,
  SketchElement,
  SketchItem,
} from "../model/types";
import { generatedId, getOwn, NAME_PATTERN, NAME_PATTERN_TEXT, type IdKind } from "../model/names";
import { flexParts } from "./flexAttrs";
import { quote, writeAttr } from "./quote";

const CONTAINER_KEYS = ["direction", "gap", "padding", "justify", "align", "wrap"] as const;

/**
 * Which ids are written. A named item keeps its name in the text; any other is left unnamed and
 * the reader gives it the id of its position, which `implied` hears of.
 */
export interface IdNaming {
  isNamed(item: Exclude<SketchItem, { kind: "slot" }>): boolean;
  implied(item: Exclude<SketchItem, { kind: "slot" }>, id: string): void;
}

export interface ItemWriterOptions {
  naming?: IdNaming;
  /** Statements counted before the first one written here. */
  startCounter?: number;
  /** Labels to write as `text` statements where that form can hold them. */
  textForm?: (el: SketchElement) => boolean;
}

export class ItemWriter {
  readonly lines: string[] = [];
  private count: number;
  private nextArrow = 0;

  constructor(
    private readonly pageIndex: number,
    private readonly arrows: readonly SketchArrow[],
    private readonly components: ReadonlyMap<string, ComponentDef>,
    private readonly options: ItemWriterOptions = {},
  ) {
    this.count = options.startCounter ?? 0;
  }

  /** Statements counted so far, those before this writer's included. */
  get counter(): number {
    return this.count;
  }

  /** The first line of a row, column or element with children, as it would be written here. */
  headerLine(item: FlexContainer | SketchElement): string {
    if (item.kind === "flex-container") {
      this.countStatement(0);
      return this.flexHeader(item).join(" ");
    }
    this.countStatement(0);
    return [...this.elementHeader(item), ":"].join(" ");
  }

  /** The page's items, then whatever arrows are left. */
  write(items: readonly SketchItem[], level: number): string[] {
    for (const item of items) this.item(item, level);
    while (this.nextArrow < this.arrows.length) this.arrow(this.arrows[this.nextArrow++], level);
    return this.lines;
  }

  private emit(level: number, parts: readonly (string | number)[]): void {
    this.lines.push("  ".repeat(level) + parts.join(" "));
  }

  private arrow(a: SketchArrow, level: number): void {
    this.count++;
    this.emit(level, a.label === undefined ? ["arrow", a.from, a.to] : ["arrow", a.from, a.to, quote(a.label)]);
  }

  /**
   * Counts the next statement. An arrow whose generated id belongs at this point is written here,
   * so reading the text back gives every arrow and element the id it had.
   */
  private countStatement(level: number): number {
    for (;;) {
      const pending = this.arrows[this.nextArrow];
      if (!pending || pending.id !== generatedId(this.pageIndex, "a", this.count + 1)) break;
      this.nextArrow++;
      this.arrow(pending, level);
    }
    return ++this.count;
  }

  /** Whether the item's id goes into the text; unnamed ones are told the id their place gives. */
  private writesId(item: Exclude<SketchItem, { kind: "slot" }>, kind: IdKind): boolean {
    const here = generatedId(this.pageIndex, kind, this.count);
    const naming = this.options.naming;
    if (!naming) return item.id !== here;
    if (naming.isNamed(item)) return true;
    naming.implied(item, here);
    return false;
  }

  /** "#id" unless the id is left to the reader. */
  private idSuffix(item: Exclude<SketchItem, { kind: "slot" }>, kind: IdKind, what: string): string {
    if (!this.writesId(item, kind)) return "";
    checkWritable(item.id, what);
    return `#${item.id}`;
  }

  private item(item: SketchItem, level: number): void {
    switch (item.kind) {
      case "slot":
        this.emit(level, item.name === undefined ? ["slot"] : ["slot", item.name]);
        return;
      case "flex-container":
        return this.flex(item, level);
      case "component-instance":
        return this.call(item, level);
      default:
        return needsTextForm(item) || (this.options.textForm?.(item) === true && textFormHolds(item)) ? this.text(item, level) : this.element(item, level);
    }
  }

  private elementHeader(el: SketchElement): (string | number)[] {
    const parts: (string | number)[] = ["element", el.type + this.idSuffix(el, "e", "element")];
    parts.push(el.x, el.y, el.w, el.h, quote(el.label));
    if (el.note) parts.push(quote(el.note));
    for (const key of CONTAINER_KEYS) if (el[key] !== undefined) parts.push(`${key}=${el[key]}`);
    parts.push(...flexParts(el));
    for (const [key, value] of Object.entries(el.attrs)) parts.push(writeAttr(key, value));
    return parts;
  }

  private element(el: SketchElement, level: number): void {
    this.countStatement(level);
    const parts = this.elementHeader(el);
    if (el.children === undefined) {
      this.emit(level, parts);
      return;
    }
    this.emit(level, [...parts, ":"]);
    for (const child of el.children) this.item(child, level + 1);
    this.emit(level, ["end"]);
  }

  /** A `text` statement, for labels holding attributes the element form would take as its own. */
  private text(el: SketchElement, level: number): void {
    this.countStatement(level);
    const parts: (string | number)[] = ["text", el.x, el.y, quote(el.label)];
    if (this.writesId(el, "e")) {
      checkWritable(el.id, "element");
      parts.push(`id=${el.id}`);
    }
    if (el.w !== 200) parts.push(`w=${el.w}`);
    if (el.h !== 24) parts.push(`h=${el.h}`);
    parts.push(...flexParts(el));
    for (const [key, value] of Object.entries(el.attrs)) parts.push(writeAttr(key, value));
    this.emit(level, parts);
  }

  private flexHeader(f: FlexContainer): (string | number)[] {
    const parts: (string | number)[] = [f.direction + this.idSuffix(f, "f", "flex container"), f.x, f.y, f.w, f.h];
    if (f.gap !== 0) parts.push(`gap=${f.gap}`);
    if (f.padding !== 0) parts.push(`padding=${f.padding}`);
    if (f.align !== (f.direction === "row" ? "middle" : "start")) parts.push(`align=${f.align}`);
    if (f.justify !== "start") parts.push(`justify=${f.justify}`);
    if (f.wrap !== "nowrap") parts.push(`wrap=${f.wrap}`);
    parts.push(...flexParts(f));
    return parts;
  }

  private flex(f: FlexContainer, level: number): void {
    this.countStatement(level);
    this.emit(level, this.flexHeader(f));
    for (const child of f.children) this.item(child, level + 1);
    this.emit(level, ["end"]);
  }

  private call(c: ComponentInstance, level: number): void {
    this.countStatement(level);
    const defaults = this.components.get(c.componentName)?.defaults;
    const size = (v: number | "auto", d: number | "auto" | undefined) => (v === "auto" || v === d ? "auto" : v);
    const parts: (string | number)[] = ["element", c.componentName + this.idSuffix(c, "c", "component instance")];
    parts.push(c.x, c.y, size(c.w, defaults?.w), size(c.h, defaults?.h), '""');
    parts.push(...flexParts(c, defaults ?? {}));
    for (const [key, value] of Object.entries(c.params)) parts.push(writeAttr(key, value));
    const slots = c.slots ? Object.keys(c.slots) : [];
    if (!c.slots || slots.length === 0) {
      this.emit(level, parts);
      return;
    }
    this.emit(level, [...parts, ":"]);
    for (const item of getOwn(c.slots, "") ?? []) this.item(item, level + 1);
    for (const name of slots) {
      if (name === "") continue;
      this.emit(level + 1, ["slot", name]);
      for (const item of c.slots[name]) this.item(item, level + 2);
      this.emit(level + 1, ["end"]);
    }
    this.emit(level, ["end"]);
  }
}

/**
 * A label made by a `text` statement can hold attributes such as align=center, which an `element`
 * line would read as its own container attributes and refuse; it is written back as `text`.
 */
function needsTextForm(el: SketchElement): boolean {
  return CONTAINER_KEYS.some((k) => Object.prototype.hasOwnProperty.call(el.attrs, k)) && textFormHolds(el);
}

function checkWritable(id: string, what: string): void {
  if (!NAME_PATTERN.test(id)) throw new Error(`Cannot serialize ${what} with id "${id}": ids must match ${NAME_PATTERN_TEXT}`);
}

/** Whether a `text` statement reads back as this label, with nothing lost. */
function textFormHolds(el: SketchElement): boolean {
  const hasOwn = (k: string) => Object.prototype.hasOwnProperty.call(el.attrs, k);
  return el.type === "label" && !el.note && el.children === undefined && CONTAINER_KEYS.every((k) => el[k] === undefined) && !hasOwn("w") && !hasOwn("h") && !hasOwn("id");
}
