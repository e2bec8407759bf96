// Applying the fixes of a list of issues.
import type { LintIssue } from "./types";

/** Each fixed issue's line becomes its replacement; when several name one line the last wins. */
export function applyLintFixes(text: string, issues: readonly LintIssue[]): string {
  const replacements = new Map<number, string>();
  for (const issue of issues) if (issue.fix) replacements.set(issue.fix.line, issue.fix.newLine);
  if (replacements.size === 0) return text;
  const lines = text.split("\n");
  for (const [line, newLine] of replacements) if (line >= 1 && line <= lines.length) lines[line - 1] = newLine;
  return lines.join("\n");
}
