// Sketch lint findings in the Markdown editor. Each sketch fence is linted on its own, and after
// an edit only the fences that changed are linted again; the findings of the others are kept.
// Components defined in one fence are known in all the others, as when the page is linted whole.
import { lintGutter, setDiagnostics, type Diagnostic } from "@codemirror/lint";
import type { Text } from "@codemirror/state";
import { ViewPlugin, type EditorView, type ViewUpdate } from "@codemirror/view";
import { lintSketch, type LintIssue } from "fendra";
import { issueRange } from "./sketchDiagnostics";
import { indexFences, mapFences, type IndexedFence } from "./sketchFenceIndex";

export const LINT_DELAY_MS = 300;

const COMPONENT = /^\s*component\s+([A-Za-z][A-Za-z0-9_-]*)/gm;

/** An issue of one fence, with the body line it is on (0-based) and that line's text. */
export interface FenceIssue {
  issue: LintIssue;
  bodyLine: number;
  lineText: string;
}

interface LintedFence extends IndexedFence {
  body?: string;
  components?: string[];
  issues?: FenceIssue[];
  /** The page's components the issues were found with. */
  knownComponents?: string;
}

export function componentsOf(body: string): string[] {
  return [...body.matchAll(COMPONENT)].map((m) => m[1]);
}

/** The findings of one fence's body, given the components the page's fences define. */
export function lintFenceBody(body: string, pageComponents: readonly string[]): FenceIssue[] {
  const known = pageComponents.length
    ? `\n\`\`\`fendra\n${pageComponents.map((name) => `component ${name}\nend`).join("\n")}\n\`\`\`\n`
    : "";
  const bodyLines = body.split("\n");
  const { issues } = lintSketch(`\`\`\`fendra\n${body}\n\`\`\`\n${known}`, { skipParseCheck: true, markdown: true });
  // Line 1 is the opening line; the body follows; anything later is the components' fence.
  return issues.flatMap((issue) => {
    const bodyLine = issue.line - 2;
    return bodyLine >= 0 && bodyLine < bodyLines.length ? [{ issue, bodyLine, lineText: bodyLines[bodyLine] }] : [];
  });
}

function fixAction(issue: LintIssue, lineText: string): Diagnostic["actions"] {
  const fix = issue.fix;
  if (!fix) return undefined;
  return [
    {
      name: fix.label || "Fix",
      apply: (view, from) => {
        const line = view.state.doc.lineAt(from);
        // A line edited since the finding keeps what the user typed.
        if (line.text === lineText && fix.newLine !== lineText) {
          view.dispatch({ changes: { from: line.from, to: line.to, insert: fix.newLine } });
        }
        view.focus();
      },
    },
  ];
}

export function diagnosticsOf(doc: Text, fences: readonly LintedFence[]): Diagnostic[] {
  const out: Diagnostic[] = [];
  for (const fence of fences) {
    if (!fence.issues?.length) continue;
    const firstLine = doc.lineAt(fence.from).number;
    for (const { issue, bodyLine, lineText } of fence.issues) {
      const range = issueRange(doc, { ...issue, line: firstLine + bodyLine });
      if (!range) continue;
      out.push({
        ...range,
        severity: issue.severity,
        message: issue.message,
        source: `fendra/${issue.rule}`,
        actions: fixAction(issue, lineText),
      });
    }
  }
  return out;
}

class SketchLinter {
  private fences: LintedFence[];
  private timer = 0;

  constructor(private readonly view: EditorView) {
    this.fences = indexFences(view.state.doc);
    this.schedule();
  }

  update(update: ViewUpdate): void {
    if (!update.docChanged) return;
    const mapped = mapFences(this.fences, update.changes, update.startState.doc, update.state.doc);
    this.fences = mapped ?? this.reindex(update.state.doc);
    this.schedule();
  }

  destroy(): void {
    clearTimeout(this.timer);
  }

  /** Fences may have opened or closed: found anew, keeping the findings of unchanged bodies. */
  private reindex(doc: Text): LintedFence[] {
    const known = new Map(this.fences.filter((f) => !f.changed && f.body !== undefined).map((f) => [f.body!, f]));
    return indexFences(doc).map((fence) => {
      const same = known.get(doc.sliceString(fence.from, fence.to, "\n"));
      return same ? { ...same, from: fence.from, to: fence.to } : fence;
    });
  }

  private schedule(): void {
    clearTimeout(this.timer);
    this.timer = window.setTimeout(() => this.run(), LINT_DELAY_MS);
  }

  private run(): void {
    const doc = this.view.state.doc;
    for (const fence of this.fences) {
      if (!fence.changed && fence.body !== undefined) continue;
      fence.body = doc.sliceString(fence.from, fence.to, "\n");
      fence.components = componentsOf(fence.body);
      fence.issues = undefined;
      fence.changed = false;
    }
    const components = [...new Set(this.fences.flatMap((fence) => fence.components ?? []))].sort();
    const key = components.join(" ");
    for (const fence of this.fences) {
      if (fence.issues && fence.knownComponents === key) continue;
      fence.issues = lintFenceBody(fence.body!, components);
      fence.knownComponents = key;
    }
    this.view.dispatch(setDiagnostics(this.view.state, diagnosticsOf(doc, this.fences)));
  }
}

/** The lint gutter and the fence-by-fence sketch linter. */
export function sketchLint() {
  return [lintGutter(), ViewPlugin.fromClass(SketchLinter)];
}
