// The components an imports text offers the sketch being edited.
import type { ComponentDef } from "../model/types";
import { FendraParseError } from "../parse/errors";
import { parseSketch } from "../parse/parseSketch";

export function loadImported(text: string | undefined): ComponentDef[] {
  if (text === undefined) return [];
  try {
    return parseSketch(text).components;
  } catch (e) {
    // Imports that do not read offer no components; the page's own text still reads without them.
    if (e instanceof FendraParseError) return [];
    throw e;
  }
}
