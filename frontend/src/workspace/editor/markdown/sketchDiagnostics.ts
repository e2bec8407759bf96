// Sketch lint findings of a whole page as editor diagnostics. Only lines inside sketch fences are
// sketch source: prose that happens to start with a keyword ("row of seats") is left alone.
import type { Diagnostic } from "@codemirror/lint";
import type { Text } from "@codemirror/state";
import { applyLintFixes, lintSketch, type LintIssue } from "fendra";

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

/** Runs the linter over the page; `applyText` replaces the editor's text when a fix changes it. */
export function sketchDiagnostics(doc: Text, applyText: (fixed: string) => void): Diagnostic[] {
  const text = doc.toString();
  const result = lintSketch(text, { skipParseCheck: true, markdown: true });
  const out: Diagnostic[] = [];
  for (const issue of result.issues) {
    const range = issueRange(doc, issue);
    if (!range) continue;
    const diagnostic: Diagnostic = {
      ...range,
      severity: issue.severity,
      message: issue.message,
      source: `fendra/${issue.rule}`,
    };
    if (issue.fix) {
      diagnostic.actions = [
        {
          name: issue.fix.label || "Fix",
          apply: (view) => {
            const current = view.state.doc.toString();
            const fixed = applyLintFixes(current, [issue]);
            if (fixed !== current) applyText(fixed);
            view.focus();
          },
        },
      ];
    }
    out.push(diagnostic);
  }
  return out;
}
