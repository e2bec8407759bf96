// Reading the statements of one block (a page, or a component body) into items and arrows.
import type {
  ComponentDef,
  ComponentDefaults,
  ComponentInstance,
  FlexContainer,
  SketchArrow,
  SketchElement,
  SketchItem,
  SlotMarker,
} from "../model/types";
import { generatedId, isStatementKeyword, NAME_PATTERN, NAME_PATTERN_TEXT, setOwn } from "../model/names";
import { isElementType } from "../model/elementTypes";
import {
  bagToAttrs,
  bagToTexts,
  containerLayout,
  namedIdMessage,
  readAttrBag,
  takeContainer,
  takeFlexItem,
  takeId,
  unknownAttributesMessage,
} from "./attributes";
import { readCoord, readSize, integerMessage } from "./coords";
import { errorAt, FendraParseError, type LineRef } from "./errors";
import { MAX_NESTING_DEPTH, TOO_DEEP_MESSAGE } from "./limits";
import { isNonNegativeInteger, readStrictNumber } from "./numbers";
import { tokenizeLine, type Token } from "./tokenize";
import type { ScopeRecord } from "./sourceRecord";

export interface BlockContext {
  pageIndex: number;
  table: ReadonlyMap<string, ComponentDef>;
  /** A component body: slot markers are allowed and calls are not expanded yet. */
  inBody: boolean;
  /** 0-based index in the whole text of the block's first line, when it comes from that text. */
  offset?: number;
  /** Expands a page's call at the given nesting depth. */
  expand?: (call: ComponentInstance, depth: number) => SketchItem[];
  /** Notes where each item and arrow stood. */
  record?: ScopeRecord;
}

export interface BlockResult {
  items: SketchItem[];
  arrows: SketchArrow[];
}

type Frame =
  | { kind: "flex"; item: FlexContainer; ref: LineRef }
  | { kind: "element"; item: SketchElement; ref: LineRef }
  | { kind: "call"; item: ComponentInstance; ref: LineRef; defaults: SketchItem[]; fills: [string, SketchItem[]][] }
  | { kind: "slot"; name: string; items: SketchItem[]; ref: LineRef };

interface Statement {
  ref: LineRef;
  keyword: string;
  /** The part of the first token after "#", when there is one. */
  shorthand?: string;
  args: Token[];
  opensBlock: boolean;
}

const slotNameMessage = (name: string): string => `Slot name "${name}" must match ${NAME_PATTERN_TEXT}`;

export function parseBlock(lines: readonly string[], ctx: BlockContext): BlockResult {
  return new BlockReader(ctx).read(lines);
}

class BlockReader {
  private readonly items: SketchItem[] = [];
  private readonly arrows: SketchArrow[] = [];
  private readonly stack: Frame[] = [];
  private counter = 0;

  constructor(private readonly ctx: BlockContext) {}

  read(lines: readonly string[]): BlockResult {
    lines.forEach((raw, i) => {
      const text = raw.trim();
      if (text === "" || text.startsWith("#")) return;
      this.statement(this.split(text, { line: i + 1, source: text, offset: this.ctx.offset }));
    });
    const open = this.stack[this.stack.length - 1];
    if (open) throw errorAt(open.ref, unclosedMessage(open));
    return { items: this.items, arrows: this.arrows };
  }

  private split(text: string, ref: LineRef): Statement {
    const tokens = tokenizeLine(text);
    const last = tokens[tokens.length - 1];
    const opensBlock = tokens.length > 1 && !last.quoted && last.value === ":";
    if (opensBlock) tokens.pop();
    const first = tokens[0];
    if (first.quoted) throw errorAt(ref, `Expected statement keyword, got "${first.value}"`);
    const hash = first.value.indexOf("#");
    const keyword = hash < 0 ? first.value : first.value.slice(0, hash);
    if (!isStatementKeyword(keyword)) throw errorAt(ref, `Unknown statement keyword "${first.value}"`);
    const st: Statement = { ref, keyword, args: tokens.slice(1), opensBlock };
    if (hash >= 0) st.shorthand = first.value.slice(hash + 1);
    return st;
  }

  private statement(st: Statement): void {
    switch (st.keyword) {
      case "element":
        return this.element(st);
      case "text":
        return this.text(st);
      case "arrow":
        return this.arrow(st);
      case "row":
      case "col":
        return this.flex(st);
      case "slot":
        return this.slot(st);
      default:
        return this.end(st);
    }
  }

  /** Puts an item into the innermost open block, or onto the page. */
  private add(item: SketchItem, ref: LineRef, keyword = "element"): void {
    if (this.stack.length + 1 > MAX_NESTING_DEPTH) throw errorAt(ref, TOO_DEEP_MESSAGE);
    const top = this.stack[this.stack.length - 1];
    this.ctx.record?.add(item, top ? (top.kind === "slot" ? this.enclosingCall() : top.item) : null, this.lineOf(ref), keyword);
    if (!top) this.items.push(item);
    else if (top.kind === "call") top.defaults.push(item);
    else if (top.kind === "slot") top.items.push(item);
    else (top.item.children ??= []).push(item);
  }

  private nextId(kind: "e" | "c" | "f" | "a"): string {
    return generatedId(this.ctx.pageIndex, kind, this.counter);
  }

  private lineOf(ref: LineRef): number {
    return (this.ctx.offset ?? 0) + ref.line - 1;
  }

  /** The call whose slot-fill block is open. */
  private enclosingCall(): SketchItem | null {
    for (let i = this.stack.length - 1; i >= 0; i--) {
      const frame = this.stack[i];
      if (frame.kind !== "slot") return frame.item;
    }
    return null;
  }

  private counted(ref: LineRef, target: SketchItem | SketchArrow, kind: "e" | "c" | "f" | "a", named: boolean): void {
    this.ctx.record?.count({ line: this.lineOf(ref), target, kind, named });
  }

  private opened(item: SketchItem): void {
    this.ctx.record?.opened(item);
  }

  private element(st: Statement): void {
    this.counter++;
    const { args, ref } = st;
    if (args.length < 6) {
      throw errorAt(ref, `'element' requires: TYPE X Y W H "label" (got ${args.length} args)`);
    }
    const typeToken = args[0].value;
    const hash = typeToken.indexOf("#");
    const type = hash < 0 ? typeToken : typeToken.slice(0, hash);
    const shorthand = hash < 0 ? undefined : typeToken.slice(hash + 1);
    const def = this.ctx.table.get(type);
    if (!def && !isElementType(type)) throw errorAt(ref, `Unknown element type "${type}"`);
    if (shorthand !== undefined && !NAME_PATTERN.test(shorthand)) throw errorAt(ref, namedIdMessage(shorthand));
    if (def) return this.call(st, def, shorthand);
    if (!args[5].quoted) throw errorAt(ref, "'element' label must be a quoted string");
    const x = readCoord(args[1], "x", ref);
    const y = readCoord(args[2], "y", ref);
    const w = readSize(args[3], "w", ref);
    const h = readSize(args[4], "h", ref);
    const hasNote = args[6]?.quoted === true;
    const bag = readAttrBag(args.slice(hasNote ? 7 : 6), ref);
    const given = takeId(bag, shorthand, ref);
    const id = given ?? this.nextId("e");
    const flex = takeFlexItem(bag, ref);
    const container = takeContainer(bag, ref, type, true);
    const element: SketchElement = {
      id,
      type,
      x,
      y,
      w: w === "auto" ? 0 : w,
      h: h === "auto" ? 0 : h,
      label: args[5].value,
      attrs: bagToAttrs(bag),
      ...container,
      ...flex,
    };
    if (hasNote && args[6].value !== "") element.note = args[6].value;
    this.counted(ref, element, "e", given !== undefined);
    this.add(element, ref);
    if (st.opensBlock) {
      element.children = [];
      this.stack.push({ kind: "element", item: element, ref });
      this.opened(element);
    }
  }

  private call(st: Statement, def: ComponentDef, shorthand: string | undefined): void {
    const { args, ref } = st;
    if (!args[5].quoted) throw errorAt(ref, 'Composite reference label slot must be present (use "")');
    const x = readCoord(args[1], "x", ref);
    const y = readCoord(args[2], "y", ref);
    const w = readSize(args[3], "w", ref);
    const h = readSize(args[4], "h", ref);
    const bag = readAttrBag(args.slice(args[6]?.quoted ? 7 : 6), ref);
    const given = takeId(bag, shorthand, ref);
    const id = given ?? this.nextId("c");
    const flex = takeFlexItem(bag, ref);
    const defaults = def.defaults ?? {};
    const size = (v: number | "auto", d: number | "auto" | undefined) => (v === 0 || v === "auto" ? (d ?? "auto") : v);
    const defaultFlex: ComponentDefaults = { ...defaults };
    delete defaultFlex.w;
    delete defaultFlex.h;
    const call: ComponentInstance = {
      kind: "component-instance",
      id,
      componentName: def.name,
      x,
      y,
      w: size(w, defaults.w),
      h: size(h, defaults.h),
      params: bagToTexts(bag),
      expanded: [],
      ...defaultFlex,
      ...flex,
    };
    this.counted(ref, call, "c", given !== undefined);
    this.add(call, ref);
    if (st.opensBlock) {
      this.stack.push({ kind: "call", item: call, ref, defaults: [], fills: [] });
      this.opened(call);
    } else {
      this.expand(call, ref);
    }
  }

  private expand(call: ComponentInstance, ref: LineRef): void {
    if (!this.ctx.expand) return;
    try {
      call.expanded = this.ctx.expand(call, this.stack.length + 1);
    } catch (e) {
      // Expansion errors name no line of their own; the linter still wants to know where.
      if (e instanceof FendraParseError && e.absoluteLine === undefined && ref.offset !== undefined) {
        throw new FendraParseError(e.message, { absoluteLine: ref.offset + ref.line });
      }
      throw e;
    }
  }

  private text(st: Statement): void {
    this.counter++;
    const { args, ref } = st;
    if (args.length < 3) throw errorAt(ref, `'text' requires: X Y "text"`);
    if (st.opensBlock) throw errorAt(ref, "'text' does not accept a children block");
    if (!args[2].quoted) throw errorAt(ref, "'text' content must be a quoted string");
    const x = readCoord(args[0], "x", ref);
    const y = readCoord(args[1], "y", ref);
    const bag = readAttrBag(args.slice(3), ref);
    const given = takeId(bag, undefined, ref);
    const id = given ?? this.nextId("e");
    const flex = takeFlexItem(bag, ref);
    const size = (key: "w" | "h", fallback: number): number => {
      const raw = bag.get(key);
      bag.delete(key);
      if (raw === undefined) return fallback;
      const n = readStrictNumber(raw);
      if (n === undefined) return fallback;
      // A fraction here could not be written back as an element's W or H.
      if (!isNonNegativeInteger(n)) throw errorAt(ref, integerMessage(key, raw));
      return n;
    };
    const w = size("w", 200);
    const h = size("h", 24);
    const label: SketchElement = { id, type: "label", x, y, w, h, label: args[2].value, attrs: bagToAttrs(bag), ...flex };
    this.counted(ref, label, "e", given !== undefined);
    this.add(label, ref, "text");
  }

  private arrow(st: Statement): void {
    this.counter++;
    const { args, ref } = st;
    if (args.length < 2) throw errorAt(ref, "'arrow' requires: FROM_ID TO_ID");
    if (args[0].quoted || args[1].quoted) throw errorAt(ref, "arrow IDs must be unquoted identifiers");
    if (st.opensBlock) throw errorAt(ref, "'arrow' does not accept a children block");
    const arrow: SketchArrow = { kind: "arrow", id: this.nextId("a"), from: args[0].value, to: args[1].value };
    if (args[2]?.quoted) arrow.label = args[2].value;
    this.arrows.push(arrow);
    this.counted(ref, arrow, "a", false);
    this.ctx.record?.arrow(arrow, this.lineOf(ref));
  }

  private flex(st: Statement): void {
    this.counter++;
    const { args, ref, keyword } = st;
    if (args.length < 4) {
      throw errorAt(ref, `'${keyword}' requires: X Y W H [gap=N align=... justify=... padding=N wrap=... ...]`);
    }
    if (st.shorthand !== undefined && !NAME_PATTERN.test(st.shorthand)) throw errorAt(ref, namedIdMessage(st.shorthand));
    const x = readCoord(args[0], "x", ref);
    const y = readCoord(args[1], "y", ref);
    const w = readSize(args[2], "w", ref);
    const h = readSize(args[3], "h", ref);
    const bag = readAttrBag(args.slice(4), ref);
    const given = takeId(bag, st.shorthand, ref);
    const id = given ?? this.nextId("f");
    const flex = takeFlexItem(bag, ref);
    const c = takeContainer(bag, ref, keyword, false);
    if (bag.size > 0) throw errorAt(ref, unknownAttributesMessage(keyword, bag));
    const direction = keyword === "row" ? "row" : "col";
    const item: FlexContainer = {
      kind: "flex-container",
      id,
      direction,
      x,
      y,
      w,
      h,
      ...containerLayout(c, direction),
      children: [],
      ...flex,
    };
    this.counted(ref, item, "f", given !== undefined);
    this.add(item, ref, keyword);
    this.stack.push({ kind: "flex", item, ref });
    this.opened(item);
  }

  private slot(st: Statement): void {
    const { args, ref } = st;
    if (args.length > 1) throw errorAt(ref, "'slot' takes at most one argument (the slot name)");
    const nameToken = args[0];
    if (nameToken?.quoted) throw errorAt(ref, "Slot name must be an unquoted identifier");
    const name = nameToken?.value;
    if (name !== undefined && !NAME_PATTERN.test(name)) throw errorAt(ref, slotNameMessage(name));
    const top = this.stack[this.stack.length - 1];
    if (top?.kind === "call") {
      if (name === undefined) {
        throw errorAt(
          ref,
          this.ctx.inBody
            ? "'slot' markers belong in component bodies, not in composite call sites"
            : "'slot' at a call site requires a NAME (use 'slot NAME ... end')",
        );
      }
      this.stack.push({ kind: "slot", name, items: [], ref });
      return;
    }
    if (top?.kind === "flex") throw errorAt(ref, "'slot' markers belong in component bodies, not inside a 'row' or 'col'");
    if (top?.kind === "element") {
      throw errorAt(ref, "'slot' markers belong in component bodies, not inside an element's children block");
    }
    if (top?.kind === "slot") throw errorAt(ref, "'slot' markers belong in component bodies, not in slot-fill blocks");
    if (!this.ctx.inBody) {
      throw errorAt(ref, "'slot' is only valid inside a component body or inside a composite call's children block");
    }
    const marker: SlotMarker = { kind: "slot" };
    if (name !== undefined) marker.name = name;
    this.items.push(marker);
    this.ctx.record?.add(marker, null, this.lineOf(ref), "slot");
  }

  private end(st: Statement): void {
    const top = this.stack.pop();
    if (!top) throw errorAt(st.ref, "'end' with no matching 'row', 'col', 'component', composite call, or 'slot' block");
    if (top.kind !== "slot") this.ctx.record?.closed(top.item, this.lineOf(st.ref));
    if (top.kind === "slot") {
      const parent = this.stack[this.stack.length - 1];
      if (parent?.kind !== "call") {
        throw errorAt(st.ref, `'slot ${top.name} … end' must close inside a composite call's children block`);
      }
      if (parent.fills.some(([n]) => n === top.name)) {
        throw errorAt(st.ref, `Duplicate 'slot ${top.name}' at this composite call site`);
      }
      parent.fills.push([top.name, top.items]);
    } else if (top.kind === "call") {
      this.closeCall(top);
    }
  }

  private closeCall(frame: Extract<Frame, { kind: "call" }>): void {
    const entries: [string, SketchItem[]][] = [];
    if (frame.defaults.length > 0) entries.push(["", frame.defaults]);
    entries.push(...frame.fills);
    if (entries.length > 0) {
      const slots: Record<string, SketchItem[]> = {};
      for (const [name, items] of entries) setOwn(slots, name, items);
      frame.item.slots = slots;
    }
    this.expand(frame.item, frame.ref);
  }
}

function unclosedMessage(frame: Frame): string {
  const at = `(started on line ${frame.ref.line}); expected 'end'`;
  switch (frame.kind) {
    case "flex":
      return `Unclosed '${frame.item.direction}' ${at}`;
    case "call":
      return `Unclosed composite call ${at}`;
    case "element":
      return `Unclosed 'element ${frame.item.type}' block ${at}`;
    case "slot":
      return `Unclosed 'slot ${frame.name}' ${at}`;
  }
}
