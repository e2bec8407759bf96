// Text to document tree.
import type { ComponentDef, SketchDoc, SketchItem, SketchPage } from "../model/types";
import { cutComponents, validateOwnComponents, type CutDefinition, type CutResult } from "./components";
import { FendraParseError } from "./errors";
import { expandInstance, newBudget, type Expander } from "./expand";
import type { ImportsOption } from "./rawRule";
import { cutBlocks, splitLines, type SourceBlock } from "./sources";
import { parseBlock } from "./statements";
import type { ScopeRecord, SourceRecord } from "./sourceRecord";

export interface ParseOptions {
  /** The whole text is one page; only the components it defines itself are in scope. */
  raw?: boolean;
  /** Texts whose components become available; their pages are ignored. */
  imports?: ImportsOption;
  importedComponents?: readonly ComponentDef[];
  /** Filled with where each block, component, item and arrow stood in the text. */
  record?: SourceRecord;
}

const DISPLAY_EXPANSION_ITEMS = 5_000;

const emptyPage = (): SketchPage => ({ id: "p0", name: "Page 1", elements: [], arrows: [] });

export function parseSketch(text: string, options: ParseOptions = {}): SketchDoc {
  // A raw text is one page as it stands: no front matter, fences or page separators are looked
  // for, and nothing is imported; the components it defines itself are in scope for its page.
  const raw = options.raw === true;
  const importTexts = raw ? [] : typeof options.imports === "string" ? [options.imports] : (options.imports ?? []);
  const imported = importTexts.flatMap((t) => cutBlocks(t)).map((b) => cutComponents(b.lines, undefined));
  const ownBlocks: SourceBlock[] = raw ? [{ lines: splitLines(text), offset: 0 }] : cutBlocks(text);
  const own = ownBlocks.map((b) => cutComponents(b.lines, b.offset));
  const record = options.record;
  const scopes = record ? recordBlocks(record, raw, ownBlocks, own) : undefined;
  const importedDefs = imported.flatMap((c) => c.definitions);
  const ownDefs = own.flatMap((c) => c.definitions);

  const table = new Map<string, ComponentDef>();
  for (const def of raw ? [] : (options.importedComponents ?? [])) table.set(def.name, def);
  for (const cut of [...importedDefs, ...ownDefs]) table.set(cut.def.name, cut.def);
  for (const cut of importedDefs) parseBody(cut, table);
  ownDefs.forEach((cut) => parseBody(cut, table, scopes?.bodies.get(cut)));
  validateOwnComponents(ownDefs.map((c) => c.def));
  expandBodiesForDisplay([...importedDefs, ...ownDefs].map((c) => c.def), table);

  const expander: Expander = { table, budget: newBudget() };
  const pages: SketchPage[] = [];
  own.forEach((cut, i) => {
    if (!raw && cut.lines.every((l) => l.trim() === "")) return;
    const index = pages.length;
    const { items, arrows } = parseBlock(cut.lines, {
      pageIndex: index,
      table,
      inBody: false,
      offset: ownBlocks[i].offset,
      expand: (call, depth) => expandInstance(call, [], depth, expander),
      record: scopes?.pages[i].scope,
    });
    const page: SketchPage = { id: `p${index}`, name: ownBlocks[i].name ?? `Page ${index + 1}`, elements: items, arrows };
    pages.push(page);
    if (scopes) scopes.pages[i].page = page;
  });
  return { pages: pages.length > 0 ? pages : [emptyPage()], components: ownDefs.map((c) => c.def) };
}

function parseBody(cut: CutDefinition, table: ReadonlyMap<string, ComponentDef>, record?: ScopeRecord): void {
  const { items, arrows } = parseBlock(cut.bodyLines, { pageIndex: 0, table, inBody: true, offset: cut.bodyOffset, record });
  cut.def.body = [...items, ...arrows];
}

/** Notes the text's blocks and definitions in the record; returns where their items go. */
function recordBlocks(record: SourceRecord, raw: boolean, blocks: readonly SourceBlock[], cuts: readonly CutResult[]) {
  record.format = raw ? "raw" : blocks.some((b) => b.close !== undefined || (b.header !== undefined && isFenceLine(record.lines[b.header]))) ? "fenced" : "plain";
  record.start = blocks[0]?.header ?? blocks[0]?.offset ?? record.lines.length;
  const bodies = new Map<CutDefinition, ScopeRecord>();
  const pages = blocks.map((b, i) => {
    const entry = record.addBlock({
      ...(b.header !== undefined ? { header: b.header } : {}),
      bodyStart: b.offset,
      bodyEnd: b.offset + b.lines.length,
      ...(b.close !== undefined ? { close: b.close } : {}),
      ...(b.name !== undefined ? { name: b.name } : {}),
    });
    for (const cut of cuts[i].definitions) bodies.set(cut, record.addComponent(cut.def, b.offset + cut.line, b.offset + cut.endLine));
    return entry;
  });
  return { pages, bodies };
}

const isFenceLine = (line: string | undefined): boolean => line !== undefined && line.trim().startsWith("```");

/**
 * Gives the calls inside component bodies an expansion, so a body being edited shows them. A call
 * that cannot be expanded (a cycle, say) stays empty: a component no page calls raises nothing.
 */
function expandBodiesForDisplay(defs: readonly ComponentDef[], table: ReadonlyMap<string, ComponentDef>): void {
  // Only a picture for the body editor, so it gets a smaller share than the pages.
  const expander: Expander = { table, budget: newBudget(DISPLAY_EXPANSION_ITEMS) };
  const visit = (items: readonly SketchItem[], owner: string, depth: number): void => {
    for (const item of items) {
      if (item.kind === "component-instance") {
        try {
          item.expanded = expandInstance(item, [owner], depth, expander);
        } catch (e) {
          if (!(e instanceof FendraParseError)) throw e;
          item.expanded = [];
        }
      } else if (item.kind === "flex-container") {
        visit(item.children, owner, depth + 1);
      } else if (item.kind === undefined && item.children) {
        visit(item.children, owner, depth + 1);
      }
    }
  };
  for (const def of defs) {
    visit(def.body.filter((i): i is SketchItem => i.kind !== "arrow"), def.name, 1);
  }
}
