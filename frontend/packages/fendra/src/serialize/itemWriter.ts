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

export class ItemWriter {
  readonly lines: string[] = [];
  private counter = 0;
  private nextArrow = 0;

  constructor(
    private readonly pageIndex: number,
    private readonly arrows: readonly SketchArrow[],
    private readonly components: ReadonlyMap<string, ComponentDef>,
  ) {}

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
    this.counter++;
    this.emit(level, a.label === undefined ? ["arrow", a.from, a.to] : ["arrow", a.from, a.to, quote(a.label)]);
  }

  /**
   * Counts the next statement. An arrow whose generated id belongs at this point is written here,
   * so reading the text back gives every arrow and element the id it had.
   */
  private countStatement(level: number): number {
    for (;;) {
      const pending = this.arrows[this.nextArrow];
      if (!pending || pending.id !== generatedId(this.pageIndex, "a", this.counter + 1)) break;
      this.nextArrow++;
      this.arrow(pending, level);
    }
    return ++this.counter;
  }

  /** "#id" unless the reader would generate that very id here. */
  private idSuffix(id: string, kind: IdKind, what: string): string {
    if (id === generatedId(this.pageIndex, kind, this.counter)) return "";
    if (!NAME_PATTERN.test(id)) {
      throw new Error(`Cannot serialize ${what} with id "${id}": ids must match ${NAME_PATTERN_TEXT}`);
    }
    return `#${id}`;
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
        return needsTextForm(item) ? this.text(item, level) : this.element(item, level);
    }
  }

  private element(el: SketchElement, level: number): void {
    this.countStatement(level);
    const parts: (string | number)[] = ["element", el.type + this.idSuffix(el.id, "e", "element")];
    parts.push(el.x, el.y, el.w, el.h, quote(el.label));
    if (el.note) parts.push(quote(el.note));
    for (const key of CONTAINER_KEYS) if (el[key] !== undefined) parts.push(`${key}=${el[key]}`);
    parts.push(...flexParts(el));
    for (const [key, value] of Object.entries(el.attrs)) parts.push(writeAttr(key, value));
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
    if (el.id !== generatedId(this.pageIndex, "e", this.counter)) {
      this.idSuffix(el.id, "e", "element");
      parts.push(`id=${el.id}`);
    }
    if (el.w !== 200) parts.push(`w=${el.w}`);
    if (el.h !== 24) parts.push(`h=${el.h}`);
    parts.push(...flexParts(el));
    for (const [key, value] of Object.entries(el.attrs)) parts.push(writeAttr(key, value));
    this.emit(level, parts);
  }

  private flex(f: FlexContainer, level: number): void {
    this.countStatement(level);
    const parts: (string | number)[] = [f.direction + this.idSuffix(f.id, "f", "flex container"), f.x, f.y, f.w, f.h];
    if (f.gap !== 0) parts.push(`gap=${f.gap}`);
    if (f.padding !== 0) parts.push(`padding=${f.padding}`);
    if (f.align !== (f.direction === "row" ? "middle" : "start")) parts.push(`align=${f.align}`);
    if (f.justify !== "start") parts.push(`justify=${f.justify}`);
    if (f.wrap !== "nowrap") parts.push(`wrap=${f.wrap}`);
    parts.push(...flexParts(f));
    this.emit(level, parts);
    for (const child of f.children) this.item(child, level + 1);
    this.emit(level, ["end"]);
  }

  private call(c: ComponentInstance, level: number): void {
    this.countStatement(level);
    const defaults = this.components.get(c.componentName)?.defaults;
    const size = (v: number | "auto", d: number | "auto" | undefined) => (v === "auto" || v === d ? "auto" : v);
    const parts: (string | number)[] = ["element", c.componentName + this.idSuffix(c.id, "c", "component instance")];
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
  if (el.type !== "label" || !CONTAINER_KEYS.some((k) => Object.prototype.hasOwnProperty.call(el.attrs, k))) {
    return false;
  }
  const hasOwn = (k: string) => Object.prototype.hasOwnProperty.call(el.attrs, k);
  return !el.note && el.children === undefined && CONTAINER_KEYS.every((k) => el[k] === undefined) && !hasOwn("w") && !hasOwn("h") && !hasOwn("id");
}
