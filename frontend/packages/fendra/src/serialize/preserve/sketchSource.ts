// A parsed text together with what each of its parts looked like when it was read, for the writer
// that keeps the user's lines.
import type { SketchArrow, SketchDoc, SketchItem } from "../../model/types";
import type { SourceRecord } from "../../parse/sourceRecord";
import { arrowPrint, headerPrint, itemPrint } from "./prints";

export interface SketchSource {
  record: SourceRecord;
  /** The print of every item, arrow, definition header and page name as read. */
  prints: WeakMap<object, string>;
  /** Whether each counted item was named in the text. */
  named: WeakMap<SketchItem, boolean>;
}

/** Takes the prints right after parsing, before any edit changes the document. */
export function sealSource(record: SourceRecord, doc: SketchDoc): SketchSource {
  const prints = new WeakMap<object, string>();
  const named = new WeakMap<SketchItem, boolean>();
  const scopes = [...record.blocks.map((b) => b.scope), ...record.components.map((c) => c.scope)];
  for (const scope of scopes) {
    for (const entry of scope.items) prints.set(entry.item, itemPrint(entry.item));
    for (const arrow of scope.arrows.values()) prints.set(arrow, arrowPrint(arrow));
    for (const statement of scope.counted) {
      if (statement.target.kind !== "arrow") named.set(statement.target as SketchItem, statement.named);
    }
  }
  for (const c of record.components) prints.set(c.def, headerPrint(c.def));
  for (const page of doc.pages) prints.set(page, page.name);
  return { record, prints, named };
}

export const unchangedArrow = (source: SketchSource, arrow: SketchArrow): boolean => source.prints.get(arrow) === arrowPrint(arrow);
