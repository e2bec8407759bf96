// The sketch language: types, parser, serializer and linter, with no DOM and no React.
export type * from "./model/types";
export { ELEMENT_TYPES, isElementType, type ElementType } from "./model/elementTypes";
export { ELEMENT_CATALOGUE, catalogueEntry, type CatalogueCategory, type CatalogueEntry } from "./model/catalogue";
export { INSPECTOR_FIELDS, inspectorFields, type InspectorField, type InspectorFieldKind } from "./model/inspectorFields";
export { readNumber, readText, readPipeList, readNumberList, readFlag, clamp } from "./model/attrReaders";
export { NAME_PATTERN, PARAM_PATTERN, STATEMENT_KEYWORDS } from "./model/names";
export { FendraParseError } from "./parse/errors";
export { parseSketch, type ParseOptions } from "./parse/parseSketch";
export { shouldParseRaw, isRawSketchText, type ImportsOption } from "./parse/rawRule";
export { MAX_NESTING_DEPTH, MAX_EXPANDED_ITEMS } from "./parse/limits";
export { serializeSketch, type SerializeOptions } from "./serialize/serializeSketch";
export { lintSketch } from "./lint/lintSketch";
export { applyLintFixes } from "./lint/applyLintFixes";
export { TYPE_ALIASES } from "./lint/aliases";
export { RULE_GROUPS, type LintFix, type LintIssue, type LintOptions, type LintResult, type LintSeverity, type RuleGroup } from "./lint/types";
export { fendraStreamParser, fendraToken, tokenizeFendraLine, type FendraStream, type FendraTokenStyle, type StyledSpan } from "./highlight/fendraMode";
export { FENDRA_SOURCE_COLORS, type SourceStyle, type SourceStyleName } from "./highlight/colors";
export * from "./edit/index";
