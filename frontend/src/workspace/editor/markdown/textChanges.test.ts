import { ChangeSet, EditorState, Text } from "@codemirror/state";
import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { lineSeparatorOf, withLineEnds } from "./lineSeparator";
import { lineChanges } from "./textChanges";

const apply = (before: string, after: string) => {
  const doc = Text.of(before.split("\n"));
  const changes = lineChanges(before.split("\n"), after.split("\n"));
  return { changes, result: ChangeSet.of(changes, doc.length).apply(doc).toString() };
};

describe("the smallest change from one text to another", () => {
  it.each([
    ["the same text", "a\nb\nc", "a\nb\nc", []],
    ["a word changed in one line", "# Home\nFirst.\nend", "# Home\nFirst!\nend", [{ from: 12, to: 13, insert: "!" }]],
    ["a line added at the end", "a\nb", "a\nb\nc", [{ from: 3, to: 3, insert: "\nc" }]],
    ["the last line removed", "a\nb\nc", "a\nb", [{ from: 3, to: 5, insert: "" }]],
    ["a line added at the start", "b\nc", "a\nb\nc", [{ from: 0, to: 0, insert: "a\n" }]],
    ["two far apart changes stay two", "a\nx\nm\nm\nm\ny\nz", "a\nX\nm\nm\nm\nY\nz", [{ from: 2, to: 3, insert: "X" }, { from: 10, to: 11, insert: "Y" }]],
    ["an empty text filled", "", "a\nb", [{ from: 0, to: 0, insert: "a\nb" }]],
    ["a text emptied", "a\nb", "", [{ from: 0, to: 3, insert: "" }]],
  ])("%s", (_name, before, after, expected) => {
    const { changes, result } = apply(before, after);
    expect(result).toBe(after);
    expect(changes).toEqual(expected);
  });

  it("turns any text into any other, leaving the cursor with the text around it", () => {
    const line = fc.constantFrom("", "a", "b", "cd", "# H", "- item");
    fc.assert(
      fc.property(fc.array(line, { maxLength: 12 }), fc.array(line, { maxLength: 12 }), (a, b) => {
        const before = a.join("\n");
        const after = b.join("\n");
        expect(apply(before, after).result).toBe(after);
      }),
    );
    // A cursor at the end of a line nobody touched stays at the end of that line.
    const before = "intro\nkept line\nold tail";
    const after = "new intro\nmore\nkept line\nnew tail";
    const state = EditorState.create({ doc: before, selection: { anchor: before.indexOf("kept line") + 9 } });
    const next = state.update({ changes: lineChanges(before.split("\n"), after.split("\n")) }).state;
    expect(next.doc.toString()).toBe(after);
    expect(next.selection.main.head).toBe(after.indexOf("kept line") + 9);
  });

  it("inserts with the page's own line ends", () => {
    const doc = Text.of(["a", "b"]);
    const changes = lineChanges(["a", "b"], ["a", "x", "y", "b"], "\r\n");
    expect(changes).toEqual([{ from: 2, to: 2, insert: "x\r\ny\r\n" }]);
    const state = EditorState.create({ doc: "a\r\nb", extensions: EditorState.lineSeparator.of("\r\n") });
    expect(state.update({ changes }).state.sliceDoc()).toBe("a\r\nx\r\ny\r\nb");
    expect(doc.length).toBe(3);
  });
});

describe("line ends of a page", () => {
  it.each([
    ["# Home\n\nText\n", "\n"],
    ["# Home\r\n\r\nText\r\n", "\r\n"],
    ["one line", "\n"],
    ["mostly\r\nwindows\r\nwith one\nunix end\r\n", "\r\n"],
    ["mostly\nunix\nwith one\r\nwindows end\n", "\n"],
  ])("%j reads as %j", (text, separator) => {
    expect(lineSeparatorOf(text)).toBe(separator);
  });

  it("gives pasted text the page's line ends", () => {
    expect(withLineEnds("a\nb\r\nc\rd", "\r\n")).toBe("a\r\nb\r\nc\r\nd");
    expect(withLineEnds("a\r\nb", "\n")).toBe("a\nb");
  });

  it("keeps every byte of a page that mixes line ends", () => {
    const text = "a\r\nb\nc\r\nd\r\n";
    const state = EditorState.create({ doc: text, extensions: EditorState.lineSeparator.of(lineSeparatorOf(text)) });
    expect(state.sliceDoc()).toBe(text);
  });
});
