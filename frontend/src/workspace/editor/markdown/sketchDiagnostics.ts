// Where a sketch lint finding sits in the editor's document.
import type { Text } from "@codemirror/state";
import type { LintIssue } from "fendra";

export interface DiagnosticRange {
  from: number;
  to: number;
}

/** Where an issue sits in the document, or null when its line lies outside it. */
export function issueRange(doc: Text, issue: LintIssue): DiagnosticRange | null {
  if (issue.line < 1 || issue.line > doc.lines) return null;
  const line = doc.line(issue.line);
  let from = Math.min(line.from + issue.column - 1, line.to);
  let to = Math.min(line.from + Math.max(issue.column, issue.endColumn) - 1, line.to);
  if (from === to) {
    if (to < line.to) to += 1;
    else if (from > line.from) from -= 1;
  }
  return { from, to };
}
