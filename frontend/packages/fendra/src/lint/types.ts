// What the linter reports.
import type { ComponentDef } from "../model/types";
import type { ImportsOption } from "../parse/rawRule";

export type LintSeverity = "error" | "warning" | "info";

export interface LintFix {
  /** 1-based line. */
  line: number;
  /** The whole replacement line, indentation included. */
  newLine: string;
  label: string;
}

export interface LintIssue {
  rule: string;
  severity: LintSeverity;
  /** 1-based line in the linted text. */
  line: number;
  /** 1-based character columns; the range ends before endColumn. */
  column: number;
  endColumn: number;
  message: string;
  fix?: LintFix;
}

export interface LintResult {
  issues: LintIssue[];
  /** The text after all automatic fixes. */
  fixed: string;
  errorCount: number;
  warningCount: number;
  infoCount: number;
}

export const RULE_GROUPS = [
  "element-arity",
  "invented-type",
  "unknown-type",
  "bad-coord",
  "align-vs-textAlign",
  "unclosed-block",
  "unterminated-string",
] as const;
export type RuleGroup = (typeof RULE_GROUPS)[number];

export interface LintOptions {
  disable?: readonly RuleGroup[];
  skipParseCheck?: boolean;
  imports?: ImportsOption;
  importedComponents?: readonly ComponentDef[];
  /**
   * The text is a Markdown page: only lines inside sketch fences are sketch source. Without this
   * option a text that holds sketch fences is taken as Markdown too.
   */
  markdown?: boolean;
}
