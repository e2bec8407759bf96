// Checking sketch text line by line, fixing what can be fixed, then running the real parser.
import { FendraParseError } from "../parse/errors";
import { parseSketch } from "../parse/parseSketch";
import { hasImports, isRawSketchText } from "../parse/rawRule";
import { findSketchFences, splitLines, type SketchFence } from "../parse/sources";
import { applyLintFixes } from "./applyLintFixes";
import { classifyText, type ClassifyCache } from "./classify";
import { RULES } from "./rules";
import type { LintIssue, LintOptions, LintResult } from "./types";

const MAX_PASSES = 6;
const COMPONENT_HEADER = /^component\s+([A-Za-z][A-Za-z0-9_-]*)/;

/** Groups whose issues never carry a fix and need the whole text. */
const WHOLE_TEXT_GROUPS: ReadonlySet<string> = new Set(["unknown-type", "unclosed-block"]);

/**
 * One pass of the rules. After the first pass only the fixes matter, and the fixing rules look at
 * one line at a time, so `onlyLines` limits them to the lines the last pass changed.
 */
function runRules(text: string, options: LintOptions, cache: ClassifyCache, onlyLines?: ReadonlySet<number>): LintIssue[] {
  const classified = classifyText(text, options.markdown, cache);
  const localComponents = new Set<string>();
  for (const l of classified.lines) {
    const m = l.kind === "component" ? COMPONENT_HEADER.exec(l.text) : null;
    if (m) localComponents.add(m[1]);
  }
  const disabled = new Set(options.disable ?? []);
  const scope = onlyLines ? { ...classified, lines: classified.lines.filter((l) => onlyLines.has(l.line)) } : classified;
  const issues = RULES.filter(([group]) => !disabled.has(group) && !(onlyLines && WHOLE_TEXT_GROUPS.has(group))).flatMap(
    ([, rule]) => rule({ text: scope, localComponents }),
  );
  return issues.sort((a, b) => a.line - b.line || (a.rule < b.rule ? -1 : a.rule > b.rule ? 1 : 0));
}

/**
 * Where a parse error goes in the linted text. Errors from the text itself know their line; the
 * checks that name no line (and errors inside imports) land in the first sketch fence.
 */
function errorLine(e: FendraParseError, fences: readonly SketchFence[]): number {
  if (e.absoluteLine !== undefined) return e.absoluteLine;
  const line = e.line ?? 1;
  if (fences.length === 0) return line;
  const fence = fences.find((f) => f.bodyEnd - f.bodyStart >= line) ?? fences[0];
  return fence.bodyStart + line;
}

function parseCheck(text: string, options: LintOptions): LintIssue | undefined {
  const fences = findSketchFences(splitLines(text));
  const fenced = fences.length > 0;
  // A Markdown page without sketch fences holds no sketch source to parse.
  if (!fenced && options.markdown) return undefined;
  const withImports = hasImports(options.imports) || (options.importedComponents?.length ?? 0) > 0;
  const raw = !fenced && !withImports && isRawSketchText(text);
  try {
    parseSketch(text, raw ? { raw } : { imports: options.imports, importedComponents: options.importedComponents });
    return undefined;
  } catch (e) {
    if (!(e instanceof FendraParseError)) throw e;
    return { rule: "parse-error", severity: "error", line: errorLine(e, fences), column: 1, endColumn: 1, message: e.message };
  }
}

export function lintSketch(text: string, options: LintOptions = {}): LintResult {
  let current = text;
  let reported: LintIssue[] = [];
  const cache: ClassifyCache = new Map();
  let changed: Set<number> | undefined;
  for (let pass = 0; pass < MAX_PASSES; pass++) {
    const issues = runRules(current, options, cache, changed);
    if (pass === 0) reported = issues;
    if (!issues.some((i) => i.fix)) break;
    current = applyLintFixes(current, issues);
    changed = new Set(issues.flatMap((i) => (i.fix ? [i.fix.line] : [])));
  }
  const issues = [...reported];
  if (!options.skipParseCheck) {
    const parseIssue = parseCheck(current, options);
    if (parseIssue) issues.push(parseIssue);
  }
  const count = (severity: string) => issues.filter((i) => i.severity === severity).length;
  return { issues, fixed: current, errorCount: count("error"), warningCount: count("warning"), infoCount: count("info") };
}
