// The line rules, one function per rule group.
import { isElementType } from "../model/elementTypes";
import { isNonNegativeInteger, readStrictNumber } from "../parse/numbers";
import { aliasHasFix, aliasTarget } from "./aliases";
import { positionalSlots, replaceSpan, type ClassifiedLine, type ClassifiedText } from "./classify";
import { issueAt } from "./issue";
import { suggestType } from "./suggest";
import type { Token } from "../parse/tokenize";
import type { LintIssue, RuleGroup } from "./types";

export interface RuleContext {
  text: ClassifiedText;
  /** Components defined anywhere in the linted lines. */
  localComponents: ReadonlySet<string>;
}

type Rule = (ctx: RuleContext) => LintIssue[];

const elementLines = (ctx: RuleContext) => ctx.text.lines.filter((l) => l.kind === "element");

const elementArity: Rule = (ctx) =>
  elementLines(ctx).flatMap((l): LintIssue[] => {
    const slots = positionalSlots(l);
    const n = slots.length;
    if (n >= 6) return [];
    if (n < 5) {
      const at = slots[n - 1] ?? l.allTokens[0];
      const message =
        `element line has only ${n} positional slot${n === 1 ? "" : "s"} — Fendra needs 6 (TYPE X Y W H "Label"). ` +
        "Add the missing positional args before any `key=value` attrs.";
      return [issueAt("wrong-arity", "error", l, at.start, at.end, message)];
    }
    const fifth = slots[4];
    if (fifth.quoted) {
      const message =
        'element line has 5 slots ending in a quoted label, but Fendra requires 6 (TYPE X Y W H "Label"). ' +
        "One of X/Y/W/H is missing — count the numbers between TYPE and the label and add the dropped coord.";
      return [issueAt("missing-coord", "error", l, fifth.start, fifth.end, message)];
    }
    const message =
      'element line is missing the required label slot — every element needs `element TYPE X Y W H "Label"` ' +
      'before any attrs. Use `""` for chrome elements that show no text.';
    const newLine = replaceSpan(l, fifth.end, fifth.end, ' ""');
    return [issueAt("missing-label", "error", l, fifth.end, fifth.end, message, { newLine, label: 'insert `""` after H' })];
  });

const knownType = (ctx: RuleContext, type: string) => isElementType(type) || ctx.localComponents.has(type);

const inventedType: Rule = (ctx) =>
  elementLines(ctx).flatMap((l): LintIssue[] => {
    if (!l.type || knownType(ctx, l.type.type)) return [];
    const { token, type } = l.type;
    const target = aliasTarget(type);
    if (target === undefined) return [];
    const message =
      `"${type}" is not a real Fendra element type — use \`${target}\` instead. ` +
      "(See references/elements.md for the full catalog of 83 types.)";
    const fix = aliasHasFix(target)
      ? { newLine: replaceSpan(l, token.start, token.start + type.length, target), label: `replace \`${type}\` → \`${target}\`` }
      : undefined;
    return [issueAt("invented-type", "error", l, token.start, token.start + type.length, message, fix)];
  });

const unknownType: Rule = (ctx) => {
  // The same typo tends to repeat; the nearest type is worked out once per spelling.
  const suggestions = new Map<string, string | undefined>();
  return elementLines(ctx).flatMap((l): LintIssue[] => {
    if (!l.type || knownType(ctx, l.type.type) || aliasTarget(l.type.type) !== undefined) return [];
    const { token, type } = l.type;
    if (!suggestions.has(type)) suggestions.set(type, suggestType(type));
    const suggestion = suggestions.get(type);
    const message =
      `"${type}" is not a built-in element type. ` +
      (suggestion ? `Did you mean \`${suggestion}\`? ` : "") +
      "If this is a composite component you defined in this doc, ignore — otherwise check references/elements.md.";
    return [issueAt("unknown-type", "warning", l, token.start, token.start + type.length, message)];
  });
};

const COORD_KINDS = new Set(["element", "row", "col", "text"]);

/** max(0, round(value)), halves rounding up; a negative whole number becomes 0. */
const fixCoord = (n: number): number => Math.max(0, Math.round(n)) + 0;

const badCoord: Rule = (ctx) =>
  ctx.text.lines
    .filter((l) => COORD_KINDS.has(l.kind))
    .flatMap((l): LintIssue[] => {
      const slots = positionalSlots(l);
      const first = l.kind === "element" ? 1 : 0;
      const bad: { token: Token; value: number }[] = [];
      for (let i = 0; i < 4 && first + i < slots.length; i++) {
        const s = slots[first + i];
        if (s.quoted || (i >= 2 && s.value === "auto")) continue;
        const n = readStrictNumber(s.value);
        if (n !== undefined && !isNonNegativeInteger(n)) bad.push({ token: s, value: n });
      }
      if (bad.length === 0) return [];
      let newLine = l.raw;
      for (const b of [...bad].reverse()) {
        const fixedLine = { ...l, raw: newLine };
        newLine = replaceSpan(fixedLine, b.token.start, b.token.end, String(fixCoord(b.value)));
      }
      return bad.map((b, i) =>
        issueAt(
          "bad-coord",
          "error",
          l,
          b.token.start,
          b.token.end,
          `coord must be a non-negative integer — got \`${b.token.value}\`. Fendra's grammar rejects fractions and negatives in X/Y/W/H slots.`,
          i === 0 ? { newLine, label: "round + clamp coords" } : undefined,
        ),
      );
    });

const TEXT_ALIGN = /^align=(left|center|right)$/;

const alignVsTextAlign: Rule = (ctx) =>
  elementLines(ctx).flatMap((l) =>
    l.tokens.flatMap((t): LintIssue[] => {
      const m = t.quoted || !t.value.startsWith("align=") ? null : TEXT_ALIGN.exec(l.text.slice(t.start, t.end));
      if (!m) return [];
      const v = m[1];
      const message =
        `\`align=${v}\` on an \`element\` line means flex cross-axis alignment (values: start|middle|end|stretch). ` +
        `For horizontal text alignment, use \`textAlign=${v}\` instead — that's the attribute the renderer consults.`;
      const newLine = replaceSpan(l, t.start, t.end, `textAlign=${v}`);
      return [issueAt("align-vs-textAlign", "warning", l, t.start, t.end, message, { newLine, label: "rename `align` → `textAlign`" })];
    }),
  );

const unclosedBlock: Rule = (ctx) => {
  const issues: LintIssue[] = [];
  let stack: { kind: string; line: ClassifiedLine }[] = [];
  let segment = 0;
  const report = () => {
    for (const open of stack) {
      const keyword = open.line.allTokens[0];
      const message = `\`${open.kind}\` block opened on line ${open.line.line} is never closed. Add an \`end\` line.`;
      issues.push(issueAt("unclosed-block", "error", open.line, keyword.start, keyword.end, message));
    }
    stack = [];
  };
  for (const l of ctx.text.lines) {
    if (l.segment < 0) continue;
    if (l.segment !== segment) {
      // Each sketch fence is its own block structure.
      report();
      segment = l.segment;
    }
    if (l.kind === "row" || l.kind === "col" || l.kind === "component") stack.push({ kind: l.kind, line: l });
    else if (l.kind === "element" && l.text.endsWith(":")) stack.push({ kind: "element-block", line: l });
    else if (l.kind === "end") stack.pop();
  }
  report();
  return issues;
};

const KEYWORD_LINE = new Set(["element", "text", "arrow", "row", "col", "end", "component", "slot"]);

const unterminatedString: Rule = (ctx) =>
  ctx.text.lines
    .filter((l) => KEYWORD_LINE.has(l.kind))
    .flatMap((l) =>
      l.allTokens
        .filter((t) => !t.closed && t.unclosedAt !== undefined)
        .map((t) =>
          issueAt(
            "unterminated-string",
            "warning",
            l,
            t.unclosedAt as number,
            l.text.length,
            "string literal opened with `\"` but never closed before end of line. The parser silently accepts this and " +
              "reads to the end of the line, but it almost always means a typo — close the string with `\"`.",
            // After the trimmed text, so the quote lands before any trailing blanks or carriage return.
            { newLine: replaceSpan(l, l.text.length, l.text.length, '"'), label: "append closing `\"`" },
          ),
        ),
    );

export const RULES: readonly (readonly [RuleGroup, Rule])[] = [
  ["element-arity", elementArity],
  ["invented-type", inventedType],
  ["unknown-type", unknownType],
  ["bad-coord", badCoord],
  ["align-vs-textAlign", alignVsTextAlign],
  ["unclosed-block", unclosedBlock],
  ["unterminated-string", unterminatedString],
];
