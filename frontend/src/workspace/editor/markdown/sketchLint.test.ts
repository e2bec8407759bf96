import { EditorState, Text } from "@codemirror/state";
import { lintSketch } from "fendra";
import { describe, expect, it } from "vitest";
import { componentsOf, diagnosticsOf, lintFenceBody } from "./sketchLint";
import { indexFences, mapFences } from "./sketchFenceIndex";

const PAGE = [
  "# Row of seats",
  "row of seats without an end, in prose",
  "```fendra",
  "component Seat",
  'element button 10 10 80 30 "ok"',
  "end",
  "```",
  "",
  "```ts",
  "```fendra",
  "element nothing here, inside other code",
  "```",
  "",
  "```fendra:Hall",
  "element button 10 10 80 30",
  "element Seat 0 0 10 10 \"A1\"",
  "row",
  "```",
].join("\n");

function lintedWhole(text: string) {
  const doc = Text.of(text.split("\n"));
  const fences = indexFences(doc).map((fence) => ({ ...fence, body: doc.sliceString(fence.from, fence.to) }));
  const components = fences.flatMap((fence) => componentsOf(fence.body));
  const linted = fences.map((fence) => ({ ...fence, changed: false, issues: lintFenceBody(fence.body, components) }));
  return diagnosticsOf(doc, linted).map((d) => ({ from: d.from, to: d.to, source: d.source, message: d.message }));
}

describe("sketch lint fence by fence", () => {
  it("finds what linting the whole page finds, on sketch lines only", () => {
    const doc = Text.of(PAGE.split("\n"));
    const whole = lintSketch(PAGE, { skipParseCheck: true, markdown: true }).issues.map((issue) => {
      const line = doc.line(issue.line);
      return { line: issue.line, rule: `fendra/${issue.rule}`, text: line.text };
    });
    const byFence = lintedWhole(PAGE).map((d) => ({ line: doc.lineAt(d.from).number, rule: d.source, text: doc.lineAt(d.from).text }));
    expect(byFence).toEqual(whole);
    expect(byFence.map((d) => d.line)).toEqual([15, 17]);
  });

  it("knows the components that other fences define", () => {
    const body = 'element Seat 10 10 80 30 "A1"';
    expect(lintFenceBody(body, []).map((f) => f.issue.rule)).toEqual(["unknown-type"]);
    expect(lintFenceBody(body, ["Seat"])).toEqual([]);
  });

  it("offers a fix that changes only its own line, and not once the line was edited", () => {
    const text = '```fendra\nelement button 10 10 80 30\n```\nafter\n';
    const body = "element button 10 10 80 30";
    const [finding] = diagnosticsOf(Text.of(text.split("\n")), [
      { from: text.indexOf(body), to: text.indexOf(body) + body.length, changed: false, issues: lintFenceBody(body, []) },
    ]);
    expect(finding.actions?.map((a) => a.name)).toEqual(['insert `""` after H']);
    let state = EditorState.create({ doc: text });
    const view = {
      get state() {
        return state;
      },
      dispatch: (spec: Parameters<EditorState["update"]>[0]) => (state = state.update(spec).state),
      focus: () => {},
    };
    finding.actions![0].apply(view as never, finding.from, finding.to);
    expect(state.doc.toString()).toBe('```fendra\nelement button 10 10 80 30 ""\n```\nafter\n');
    state = EditorState.create({ doc: text.replace("30", "31") });
    finding.actions![0].apply(view as never, finding.from, finding.to);
    expect(state.doc.toString()).toBe(text.replace("30", "31"));
  });
});

describe("the fence index through edits", () => {
  const before = EditorState.create({ doc: PAGE });
  const fences = indexFences(before.doc).map((fence) => ({ ...fence, changed: false }));
  const edit = (from: number, to: number, insert: string) => before.update({ changes: { from, to, insert } });
  const at = (needle: string) => PAGE.indexOf(needle);

  it.each([
    ["typing in prose moves the fences, none changed", at("without"), at("without"), "x", [false, false]],
    ["typing in the second fence's body changes it only", at("row\n```"), at("row\n```"), "x", [false, true]],
    ["removing a body line changes that fence", at('element button 10 10 80 30 "ok"'), at("end\n```"), "", [true, false]],
  ])("%s", (_name, from, to, insert, changed) => {
    const tr = edit(from, to, insert);
    const mapped = mapFences(fences, tr.changes, before.doc, tr.state.doc);
    expect(mapped?.map((f) => f.changed)).toEqual(changed);
    // The bodies are still where the index says.
    expect(mapped!.map((f) => tr.state.doc.sliceString(f.from, f.to))).toEqual(indexFences(tr.state.doc).map((f) => tr.state.doc.sliceString(f.from, f.to)));
  });

  it.each([
    ["a backtick run typed at the start of a line", at("row of seats"), at("row of seats"), "```\n"],
    ["an opening line removed", at("```fendra:Hall"), at("```fendra:Hall") + 3, ""],
    ["a closing line edited", PAGE.lastIndexOf("```"), PAGE.lastIndexOf("```"), "`"],
  ])("%s makes the index look again", (_name, from, to, insert) => {
    const tr = edit(from, to, insert);
    expect(mapFences(fences, tr.changes, before.doc, tr.state.doc)).toBeNull();
  });
});
