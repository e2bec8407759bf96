// Component definitions: cutting them out of a block, reading their headers, validating them.
import type { ComponentDef, ComponentDefaults, ComponentShell, Size } from "../model/types";
import { isStatementKeyword, PARAM_PATTERN } from "../model/names";
import { isElementType } from "../model/elementTypes";
import { containerLayout, readAttrBag, takeContainer, takeFlexItem, unknownAttributesMessage } from "./attributes";
import { errorAt, FendraParseError, type LineRef } from "./errors";
import { isNonNegativeInteger, readStrictNumber } from "./numbers";
import { tokenizeLine } from "./tokenize";

const HEADER = /^component[ \t]+([A-Za-z][A-Za-z0-9_-]*)(?:[ \t]*\(([^)]*)\))?(.*)$/;

export interface CutDefinition {
  def: ComponentDef;
  /** 0-based lines of the header and of the closing `end` within the block. */
  line: number;
  endLine: number;
  bodyLines: string[];
  /** Offset for the body's line numbers (its line 1 is the line after the header). */
  bodyOffset?: number;
}

export interface CutResult {
  definitions: CutDefinition[];
  /** The block with every definition's lines blanked, so page line numbers stay. */
  lines: string[];
}

type OpenKind = "flex" | "element" | "call" | "slot";

/** What a line inside a definition opens, closes or refuses, for matching its `end`. */
function lineEffect(text: string): { opens?: OpenKind; closes?: true; nested?: true; slotName?: true } {
  const tokens = tokenizeLine(text);
  const first = tokens[0];
  if (!first || first.quoted) return {};
  const keyword = first.value.split("#")[0];
  if (keyword === "component") return { nested: true };
  if (!isStatementKeyword(keyword)) return {};
  const last = tokens[tokens.length - 1];
  const colon = tokens.length > 1 && !last.quoted && last.value === ":";
  switch (keyword) {
    case "row":
    case "col":
      return { opens: "flex" };
    case "element": {
      if (!colon) return {};
      const type = (tokens[1]?.value ?? "").split("#")[0];
      return { opens: isElementType(type) ? "element" : "call" };
    }
    case "slot":
      return tokens.length > 1 ? { slotName: true } : {};
    case "end":
      return { closes: true };
    default:
      return {};
  }
}

export function cutComponents(lines: readonly string[], offset: number | undefined): CutResult {
  const out = [...lines];
  const definitions: CutDefinition[] = [];
  for (let i = 0; i < out.length; i++) {
    const header = HEADER.exec(out[i].trim());
    if (!header || !/^(?:$|[ \t:])/.test(header[3])) continue;
    const name = header[1];
    const headerRef: LineRef = { line: i + 1, source: out[i].trim(), offset };
    const def = readHeader(name, header[2], header[3], headerRef);
    const stack: OpenKind[] = [];
    let j = i + 1;
    for (; j < out.length; j++) {
      const text = out[j].trim();
      if (text === "" || text.startsWith("#")) continue;
      const effect = lineEffect(text);
      if (effect.nested) {
        throw errorAt({ line: j + 1, source: text, offset }, "Nested 'component' definitions are not allowed in v0.1");
      }
      if (effect.closes) {
        if (stack.length === 0) break;
        stack.pop();
      } else if (effect.opens) {
        stack.push(effect.opens);
      } else if (effect.slotName && stack[stack.length - 1] === "call") {
        stack.push("slot");
      }
    }
    if (j >= out.length) throw errorAt(headerRef, `Unclosed 'component ${name}' (started on line ${i + 1}); expected 'end'`);
    const cut: CutDefinition = { def, line: i, endLine: j, bodyLines: out.slice(i + 1, j) };
    if (offset !== undefined) cut.bodyOffset = offset + i + 1;
    definitions.push(cut);
    for (let k = i; k <= j; k++) out[k] = "";
    i = j;
  }
  return { definitions, lines: out };
}

function readHeader(name: string, paramList: string | undefined, rest: string, ref: LineRef): ComponentDef {
  const params = (paramList ?? "")
    .split(",")
    .map((p) => p.trim())
    .filter((p) => p !== "");
  const tokens = tokenizeLine(rest.trim());
  const last = tokens[tokens.length - 1];
  if (last && !last.quoted && last.value === ":") tokens.pop();
  const bag = readAttrBag(tokens, ref);
  const flex = takeFlexItem(bag, ref);
  const def: ComponentDef = { name, params, body: [] };
  if (bag.has("direction")) {
    const c = takeContainer(bag, ref, "component", true);
    const direction = c.direction ?? "row";
    const shell: ComponentShell = { direction, ...containerLayout(c, direction) };
    def.shell = shell;
  }
  const size = (key: "w" | "h"): Size | undefined => {
    const raw = bag.get(key);
    if (raw === undefined) return undefined;
    bag.delete(key);
    if (raw === "auto") return "auto";
    const n = readStrictNumber(raw);
    if (!isNonNegativeInteger(n)) {
      throw errorAt(ref, `'component' attribute '${key}' must be a non-negative integer or "auto", got "${raw}"`);
    }
    return n;
  };
  const w = size("w");
  const h = size("h");
  if (bag.size > 0) throw errorAt(ref, unknownAttributesMessage(`component ${name}`, bag));
  const defaults: ComponentDefaults = { ...flex };
  if (w !== undefined) defaults.w = w;
  if (h !== undefined) defaults.h = h;
  if (Object.keys(defaults).length > 0) def.defaults = defaults;
  return def;
}

/** Checks of the text's own components; they name no line. */
export function validateOwnComponents(defs: readonly ComponentDef[]): void {
  const seen = new Set<string>();
  for (const def of defs) {
    if (isElementType(def.name)) {
      throw new FendraParseError(`Component name "${def.name}" collides with built-in element type`);
    }
    if (seen.has(def.name)) throw new FendraParseError(`Duplicate component definition: "${def.name}"`);
    seen.add(def.name);
    const params = new Set<string>();
    for (const p of def.params) {
      if (!PARAM_PATTERN.test(p)) throw new FendraParseError(`Component "${def.name}" has invalid param "${p}"`);
      if (params.has(p)) throw new FendraParseError(`Component "${def.name}" has duplicate param "${p}"`);
      params.add(p);
    }
  }
}
