// The component definitions of import texts, so layout knows the shells of imported components.
import { FendraParseError } from "../../parse/errors";
import { parseSketch } from "../../parse/parseSketch";
import type { ComponentDef } from "../../model/types";

export type ImportTexts = string | readonly string[] | undefined;

export function importTextList(imports: ImportTexts): string[] {
  if (imports === undefined) return [];
  return typeof imports === "string" ? (imports === "" ? [] : [imports]) : [...imports];
}

/**
 * Each import's own components, parsed with the others in scope (they may call each other). An
 * import that does not parse on its own adds no shells; the document's parse has already
 * reported anything wrong with it.
 */
export function importedComponentDefs(imports: ImportTexts): ComponentDef[] {
  const texts = importTextList(imports);
  return texts.flatMap((text, i) => {
    try {
      return parseSketch(text, { imports: texts.filter((_, j) => j !== i) }).components;
    } catch (error) {
      if (error instanceof FendraParseError) return [];
      throw error;
    }
  });
}
