// @vitest-environment jsdom
import { undo } from "@codemirror/commands";
import { EditorView } from "@codemirror/view";
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import MarkdownEditor from "./MarkdownEditor";
import { REPORT_QUIET_MS } from "./textReporter";

afterEach(cleanup);

// jsdom lays nothing out; the editor measures text ranges.
const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
Range.prototype.getClientRects ??= noRects;
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

const CRLF_PAGE = "---\r\ntitle: Home\r\n---\r\n\r\n# Home\r\n\r\n* first\r\n* second\r\n";

function show(text: string) {
  const onChange = vi.fn<(text: string) => void>();
  const onSave = vi.fn();
  const view = render(<MarkdownEditor text={text} hasDraft={false} onChange={onChange} onSave={onSave} />);
  const editor = () => EditorView.findFromDOM(view.container.querySelector(".cm-editor") as HTMLElement)!;
  const rerender = (next: string, hasDraft = next !== text) =>
    view.rerender(<MarkdownEditor text={next} hasDraft={hasDraft} onChange={onChange} onSave={onSave} />);
  const type = (at: number, insert: string) =>
    act(() => editor().dispatch({ changes: { from: at, insert }, userEvent: "input.type" }));
  return { onChange, onSave, editor, rerender, type, unmount: view.unmount };
}

describe("the Markdown editor's line ends", () => {
  it("shows a CRLF page without making a draft, and keeps CRLF when typed into", () => {
    vi.useFakeTimers();
    try {
      const page = show(CRLF_PAGE);
      act(() => vi.advanceTimersByTime(1000));
      expect(page.onChange).not.toHaveBeenCalled();
      // The end of "# Home": positions count each line break as one.
      page.type(page.editor().state.doc.line(5).to, "!");
      expect(page.onChange.mock.calls).toEqual([[CRLF_PAGE.replace("# Home", "# Home!")]]);
    } finally {
      vi.useRealTimers();
    }
  });

  it("gives a new line the page's separator", () => {
    const page = show(CRLF_PAGE);
    const end = page.editor().state.doc.length;
    page.type(end, "* third\r\n");
    expect(page.onChange.mock.calls.at(-1)![0]).toBe(CRLF_PAGE + "* third\r\n");
  });
});

describe("the Markdown editor across re-reads", () => {
  it("changes nothing for a re-read that equals its text", () => {
    const page = show("# Home\n\nFirst.\n");
    page.type(14, " More.");
    const typed = page.onChange.mock.calls.at(-1)![0];
    const view = page.editor();
    const selection = view.state.selection.main.head;
    page.rerender(String(typed).slice(0));
    page.rerender(`${typed}`);
    expect(page.editor()).toBe(view);
    expect(view.state.selection.main.head).toBe(selection);
    expect(view.state.sliceDoc()).toBe("# Home\n\nFirst. More.\n");
  });

  it("takes a text from disk as the smallest change: the cursor stays, undo keeps the disk's change", () => {
    const page = show("# Home\n\nFirst.\n\nLast.\n");
    page.type(14, " Mine.");
    const view = page.editor();
    act(() => view.dispatch({ selection: { anchor: 20 } }));
    const cursor = view.state.selection.main.head;
    // Another program adds a line at the top; the page (without a draft) is read again.
    page.rerender("Note.\n# Home\n\nFirst. Mine.\n\nLast.\n");
    expect(page.editor()).toBe(view);
    expect(view.state.sliceDoc()).toBe("Note.\n# Home\n\nFirst. Mine.\n\nLast.\n");
    expect(view.state.selection.main.head).toBe(cursor + "Note.\n".length);
    act(() => void undo(view));
    expect(view.state.sliceDoc()).toBe("Note.\n# Home\n\nFirst.\n\nLast.\n");
  });

  it("reports the last keys before a text from outside is taken, and before it goes", () => {
    vi.useFakeTimers();
    try {
      const page = show("# Home\n");
      page.type(6, "a");
      // The workspace takes the first key as the page's draft.
      page.rerender("# Homea\n");
      page.type(7, "b");
      expect(page.onChange.mock.calls.map((c) => c[0])).toEqual(["# Homea\n"]);
      // A stale text arrives while "b" waits: "b" is reported instead of being overwritten.
      page.rerender("# Home\n");
      expect(page.onChange.mock.calls.at(-1)![0]).toBe("# Homeab\n");
      expect(page.editor().state.sliceDoc()).toBe("# Homeab\n");
      page.rerender("# Homeab\n");
      page.type(8, "c");
      act(() => vi.advanceTimersByTime(REPORT_QUIET_MS + 10));
      page.type(9, "d");
      page.type(10, "e");
      page.unmount();
      expect(page.onChange.mock.calls.at(-1)![0]).toBe("# Homeabcde\n");
    } finally {
      vi.useRealTimers();
    }
  });
});
