// Document tree to text, in the Markdown-fence format or the plain "---" format.
import type { ComponentDef, SketchDoc, SketchPage } from "../model/types";
import { flexParts } from "./flexAttrs";
import { ItemWriter, type IdNaming, type ItemWriterOptions } from "./itemWriter";

export interface SerializeOptions {
  /** "markdown" (the default); any other value gives the plain format. */
  format?: string;
  /** Which ids are written; by default every id the reader would not give by itself. */
  naming?: IdNaming;
}

/** A page without statements would be a blank block, which the reader skips; a comment keeps it. */
export const EMPTY_PAGE_TEXT = "# empty page";

export function serializeSketch(doc: SketchDoc, options: SerializeOptions = {}): string {
  const markdown = (options.format ?? "markdown") === "markdown";
  const components = new Map(doc.components.map((c) => [c.name, c] as const));
  const parts: string[] = [];
  if (doc.components.length > 0) {
    const defs = doc.components.map((d) => writeDefinition(d, components, { naming: options.naming }).join("\n")).join("\n\n");
    parts.push(markdown ? "```fendra\n" + defs + "\n```" : defs);
  }
  doc.pages.forEach((page, index) => {
    const text = writePage(page, index, components, options.naming);
    parts.push(markdown ? "```fendra:" + page.name + "\n" + text + "\n```" : `--- ${page.name}\n${text}`);
  });
  return parts.join("\n\n");
}

function writePage(page: SketchPage, index: number, components: ReadonlyMap<string, ComponentDef>, naming: IdNaming | undefined): string {
  const lines = new ItemWriter(index, page.arrows, components, { naming }).write(page.elements, 0);
  return lines.length > 0 ? lines.join("\n") : EMPTY_PAGE_TEXT;
}

/** The `component` line of a definition. */
export function definitionHeader(def: ComponentDef): string {
  const header: (string | number)[] = [
    "component " + def.name + (def.params.length > 0 ? `(${def.params.join(", ")})` : ""),
  ];
  const shell = def.shell;
  if (shell) {
    header.push(`direction=${shell.direction}`);
    if (shell.padding !== 0) header.push(`padding=${shell.padding}`);
    if (shell.gap !== 0) header.push(`gap=${shell.gap}`);
    if (shell.align !== (shell.direction === "row" ? "middle" : "start")) header.push(`align=${shell.align}`);
    if (shell.justify !== "start") header.push(`justify=${shell.justify}`);
    if (shell.wrap !== "nowrap") header.push(`wrap=${shell.wrap}`);
  }
  const defaults = def.defaults;
  if (defaults) {
    if (defaults.w !== undefined) header.push(`w=${defaults.w}`);
    if (defaults.h !== undefined) header.push(`h=${defaults.h}`);
    header.push(...flexParts(defaults));
  }
  return header.join(" ");
}

/** A definition's lines: its header, its body one level in, and its `end`. */
export function writeDefinition(def: ComponentDef, components: ReadonlyMap<string, ComponentDef>, options: ItemWriterOptions = {}): string[] {
  const items = def.body.filter((i) => i.kind !== "arrow");
  const arrows = def.body.filter((i) => i.kind === "arrow");
  const body = new ItemWriter(0, arrows, components, options).write(items, 1);
  return [definitionHeader(def), ...body, "end"];
}
