import { EditorState } from "@codemirror/state";
import { describe, expect, it } from "vitest";
import { DocText } from "./docText";

describe("the document as text", () => {
  it.each(["\n", "\r\n"])("equals the editor's own text after edits anywhere (separator %j)", (separator) => {
    const lines = Array.from({ length: 5000 }, (_, i) => `line ${i}`);
    let state = EditorState.create({ doc: lines.join(separator), extensions: EditorState.lineSeparator.of(separator) });
    const text = new DocText(separator);
    expect(text.of(state.doc)).toBe(state.sliceDoc());
    for (const at of [0, 17, 20_000, state.doc.length]) {
      state = state.update({ changes: { from: at, insert: `x${separator}y` } }).state;
      expect(text.of(state.doc)).toBe(state.sliceDoc());
    }
    state = state.update({ changes: { from: 100, to: 30_000 } }).state;
    expect(text.of(state.doc)).toBe(state.sliceDoc());
  });
});
