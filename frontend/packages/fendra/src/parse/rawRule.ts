// Which texts callers parse raw: a bare sketch body with nothing that marks fences, pages or imports.

export type ImportsOption = string | readonly string[] | undefined;

export function hasImports(imports: ImportsOption): boolean {
  if (imports === undefined) return false;
  return typeof imports === "string" ? imports !== "" : imports.length > 0;
}

/** True when the text has no run of three backticks and no line beginning with "---". */
export function isRawSketchText(text: string): boolean {
  if (text.includes("```")) return false;
  const lines = text.split("\n");
  return !lines.some((line, i) => (i === 0 ? line.trimStart() : line).startsWith("---"));
}

/** The rule the view, the editing model and the linter use to choose `raw`. */
export function shouldParseRaw(text: string, imports?: ImportsOption): boolean {
  return !hasImports(imports) && isRawSketchText(text);
}
