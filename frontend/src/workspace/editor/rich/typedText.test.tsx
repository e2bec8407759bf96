// @vitest-environment jsdom
// Letters typed into the rich editor, taken in as transactions instead of by the engine's own
// editing: what the page gets is the same as if the editor had read the letter back.
import type { Editor } from "@tiptap/core";
import { cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { RichEditor } from "./RichEditor";

const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
Range.prototype.getClientRects ??= noRects;
Element.prototype.getClientRects = noRects;
Range.prototype.getBoundingClientRect ??= () => new DOMRect();
afterEach(cleanup);

function open(body: string) {
  const onChange = vi.fn();
  const view = render(
    <RichEditor projectRoot="/p" pagePath="index.md" body={body} banner={null} bannerPosition={null} docs={[]} onChange={onChange} onSave={() => {}} onError={() => {}} />,
  );
  const dom = view.container.querySelector(".ProseMirror") as HTMLElement & { editor: Editor };
  return { dom, editor: dom.editor, saved: () => onChange.mock.lastCall?.[0] as string | undefined };
}

/** Selects the first `text` (empty `before`: the cursor just after `text`). */
function select(editor: Editor, text: string, selected = ""): void {
  let found = -1;
  editor.state.doc.descendants((node, pos) => {
    if (found === -1 && node.isText && node.text!.includes(text)) found = pos + node.text!.indexOf(text) + text.length;
  });
  editor.commands.setTextSelection({ from: found - selected.length, to: found });
}

function typeLetters(target: Element, letters: string, init: InputEventInit = {}): boolean[] {
  return [...letters].map((data) => {
    const event = new InputEvent("beforeinput", { inputType: "insertText", data, bubbles: true, cancelable: true, ...init });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  });
}

describe("typed letters", () => {
  it.each([
    ["in a word", "Intro text.\r\n\r\nMore.\r\n", "Intro", "", "x", "Introx text.\r\n\r\nMore.\r\n"],
    ["over a selection", "Intro text.\n", "Intro text", "text", "y", "Intro y.\n"],
    ["inside bold: bold", "A **bold** word.\n", "bol", "", "d", "A **boldd** word.\n"],
    ["a Markdown shortcut still applies", "Title\n", "", "", "# ", "# Title\n"],
  ])("%s", (_, body, after, selected, letters, expected) => {
    const { dom, editor, saved } = open(body);
    if (after) select(editor, after, selected);
    else editor.commands.setTextSelection(1);
    expect(typeLetters(dom, letters)).toEqual([...letters].map(() => true));
    expect(saved()).toBe(expected);
  });

  it("leaves composition and a read-only editor to the engine", () => {
    const { dom, editor, saved } = open("Intro text.\n");
    select(editor, "Intro");
    expect(typeLetters(dom, "x", { isComposing: true })).toEqual([false]);
    editor.setEditable(false);
    expect(typeLetters(dom, "x")).toEqual([false]);
    expect(saved()).toBeUndefined();
  });
});
