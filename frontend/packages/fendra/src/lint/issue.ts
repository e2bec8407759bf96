// Building an issue at a span of a classified line.
import type { ClassifiedLine } from "./classify";
import { columnOf } from "./classify";
import type { LintIssue, LintSeverity } from "./types";

export function issueAt(
  rule: string,
  severity: LintSeverity,
  line: ClassifiedLine,
  start: number,
  end: number,
  message: string,
  fix?: { newLine: string; label: string },
): LintIssue {
  const issue: LintIssue = {
    rule,
    severity,
    line: line.line,
    column: columnOf(line, start),
    endColumn: columnOf(line, end),
    message,
  };
  if (fix) issue.fix = { line: line.line, ...fix };
  return issue;
}
