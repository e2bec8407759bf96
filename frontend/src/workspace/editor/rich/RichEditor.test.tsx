// @vitest-environment jsdom
import type { Editor } from "@tiptap/core";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { setBridgeForTests } from "../../../native/bridge";
import type { DocEntry } from "../../../native/types";
import { createFakeBridge, type FakeBridge } from "../../../test/fakeBridge";
import { RichEditor, type RichEditorProps } from "./RichEditor";

let bridge: FakeBridge;
let blobs = 0;

// What jsdom lacks and the editor touches.
Blob.prototype.arrayBuffer ??= function (this: Blob) {
  return new Promise<ArrayBuffer>((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(reader.result as ArrayBuffer);
    reader.readAsArrayBuffer(this);
  });
};
const noRects = () => Object.assign([], { item: () => null }) as unknown as DOMRectList;
Range.prototype.getClientRects ??= noRects;
Element.prototype.getClientRects = noRects;
Range.prototype.getBoundingClientRect ??= () => new DOMRect();

beforeEach(() => {
  bridge = createFakeBridge("project-1");
  setBridgeForTests(bridge);
  blobs = 0;
  URL.createObjectURL = vi.fn(() => `blob:test-${++blobs}`);
  URL.revokeObjectURL = vi.fn();
});
afterEach(() => {
  cleanup();
  setBridgeForTests(undefined);
});

const docs: DocEntry[] = [
  { id: "index", rel_path: "index.md", title: "Home", icon: null, depth: 0, parent_id: null, is_dir: false },
  { id: "guide", rel_path: "guide", title: "Guide", icon: null, depth: 0, parent_id: null, is_dir: true },
  { id: "guide/setup", rel_path: "guide/setup.md", title: "Setup", icon: null, depth: 1, parent_id: "guide", is_dir: false },
];

function mount(overrides: Partial<RichEditorProps> = {}) {
  const props: RichEditorProps = {
    projectRoot: "/p",
    pagePath: "index.md",
    body: "",
    banner: null,
    bannerPosition: null,
    docs,
    onChange: vi.fn(),
    onSave: vi.fn(),
    onConflictCount: vi.fn(),
    onError: vi.fn(),
    ...overrides,
  };
  const view = render(<RichEditor {...props} />);
  const dom = view.container.querySelector(".ProseMirror") as HTMLElement & { editor: Editor };
  return { props, view, dom, editor: () => dom.editor, rerender: (next: Partial<RichEditorProps>) => view.rerender(<RichEditor {...props} {...next} />) };
}

// A real editor in jsdom is slow to start on a loaded machine.
describe("RichEditor", { timeout: 30_000 }, () => {
  it("reports no change for a page that is only looked at, and counts its conflict blocks at once", () => {
    const body = "* loose  \nstyle\n\n<<<<<<< HEAD\na\n=======\nb\n>>>>>>> x\n";
    const { props, editor } = mount({ body });
    expect(props.onConflictCount).toHaveBeenLastCalledWith(1);
    act(() => void editor().commands.focus("end"));
    expect(props.onChange).not.toHaveBeenCalled();
  });

  it("reports every edit as Markdown, and undoing back gives the page's own text again", () => {
    const body = "* one\n* two\n";
    const { props, editor } = mount({ body });
    act(() => void editor().chain().focus("end").insertContent("!").run());
    expect(props.onChange).toHaveBeenLastCalledWith("* one\n* two!\n");
    act(() => void editor().commands.undo());
    expect(props.onChange).toHaveBeenLastCalledWith(body);
  });

  it("gives the page's own bytes back when a change that rewrote a block is undone", () => {
    const body = "Some __strong__ and _slanted_ words &copy;\r\nover two lines.\r\n";
    const { props, editor } = mount({ body });
    act(() => void editor().chain().setTextSelection({ from: 1, to: 5 }).toggleBold().run());
    expect(props.onChange).toHaveBeenLastCalledWith("__Some__ __strong__ and _slanted_ words &copy;\r\nover two lines.\r\n");
    act(() => void editor().commands.undo());
    expect(props.onChange).toHaveBeenLastCalledWith(body);
  });

  it("writes paragraphs typed after the last block one empty line apart, whatever the editor keeps empty", () => {
    const { props, editor } = mount({ body: "# Setup\n" });
    act(() => {
      // The end of the page is the empty paragraph the editor keeps after a heading.
      editor().commands.focus("end");
      editor().commands.keyboardShortcut("Enter");
      editor().commands.insertContent("Plain");
      editor().commands.keyboardShortcut("Enter");
      editor().commands.insertContent("More");
    });
    expect(props.onChange).toHaveBeenLastCalledWith("# Setup\n\nPlain\n\nMore\n");
  });

  it("keeps the body's leading empty lines and its final line feed when it is edited", () => {
    const { props, editor } = mount({ body: "\n# Title\n" });
    act(() => void editor().chain().focus("end").insertContent("!").run());
    expect(props.onChange).toHaveBeenLastCalledWith("\n# Title!\n");
  });

  it("is not reconfigured when the workspace renders it again after an edit", () => {
    // A reconfiguration converts the whole page again, which made every keystroke slow.
    const { editor, rerender } = mount({ body: "text" });
    const options = editor().options;
    act(() => void editor().chain().focus("end").insertContent("!").run());
    rerender({ body: "text!", docs: [...docs] });
    expect(editor().options).toBe(options);
  });

  it("takes a new body from the workspace, but not its echo of the editor's own edit", () => {
    const { props, editor, rerender } = mount({ body: "first" });
    act(() => void editor().chain().focus("end").insertContent(" edit").run());
    rerender({ body: "\nfirst edit" });
    expect(editor().state.selection.from).toBeGreaterThan(1);
    expect(props.onChange).toHaveBeenCalledTimes(1);
    rerender({ body: "# Other page" });
    expect(editor().getHTML()).toContain("<h1>Other page</h1>");
    expect(props.onChange).toHaveBeenCalledTimes(1);
  });

  it("holds later keys of a page with a draft until typing pauses, the workspace asks, or the editor goes", () => {
    let flush: (() => void) | null = null;
    const { props, editor, view, rerender } = mount({ body: "text", hasDraft: true, onFlushReady: (lent) => (flush = lent) });
    act(() => void editor().chain().focus("end").insertContent("!").run());
    expect(props.onChange).not.toHaveBeenCalled();
    act(() => flush!());
    expect(props.onChange).toHaveBeenLastCalledWith("text!");
    // A text from the workspace while keys wait is older than they are: the keys win.
    act(() => void editor().chain().focus("end").insertContent("?").run());
    rerender({ body: "from disk" });
    expect(props.onChange).toHaveBeenLastCalledWith("text!?");
    expect(editor().getText()).toBe("text!?");
    act(() => void editor().chain().focus("end").insertContent(".").run());
    view.unmount();
    expect(props.onChange).toHaveBeenLastCalledWith("text!?.");
    expect(flush).toBeNull();
  });

  it("saves once on Ctrl+S and keeps the key from the window", () => {
    const { props, dom } = mount({ body: "text" });
    const press = new KeyboardEvent("keydown", { key: "s", ctrlKey: true, bubbles: true, cancelable: true });
    act(() => void dom.dispatchEvent(press));
    expect(props.onSave).toHaveBeenCalledTimes(1);
    expect(press.defaultPrevented).toBe(true);
  });

  function paste(dom: HTMLElement, files: File[]) {
    const event = new Event("paste", { bubbles: true, cancelable: true });
    Object.defineProperty(event, "clipboardData", {
      value: { items: files.map((file) => ({ kind: "file", type: file.type, getAsFile: () => file })), getData: () => "", types: ["Files"] },
    });
    act(() => void dom.dispatchEvent(event));
  }
  const image = (name: string) => new File([new Uint8Array([137, 80, 78, 71])], name, { type: "image/png" });

  it("stores two pasted images and writes their paths relative to a page in a sub-folder", async () => {
    bridge.handle("write_asset", (args) => `_assets/${String(args.filename)}`);
    const { props, dom, editor } = mount({ body: "Shots:", pagePath: "guide/setup.md" });
    act(() => void editor().commands.focus("end"));
    paste(dom, [image("one.png"), image("two.png")]);
    await waitFor(() => expect(props.onChange).toHaveBeenLastCalledWith("Shots:![one.png](../_assets/one.png)![two.png](../_assets/two.png)"));
    expect(bridge.callsOf("write_asset").map((a) => a.filename)).toEqual(["one.png", "two.png"]);
    expect(Array.from(dom.querySelectorAll("img[src]")).map((img) => img.getAttribute("src"))).toEqual([
      "asset://localhost/%2Fp%2F.project%2Fdocs%2F_assets%2Fone.png",
      "asset://localhost/%2Fp%2F.project%2Fdocs%2F_assets%2Ftwo.png",
    ]);
  });

  it("takes out an image whose upload failed and says why; no temporary address reaches the page", async () => {
    bridge.handle("write_asset", () => {
      throw "Disk full (os error 28)";
    });
    const { props, dom, editor } = mount({ body: "Text" });
    act(() => void editor().commands.focus("end"));
    paste(dom, [image("big.png")]);
    await waitFor(() => expect(props.onError).toHaveBeenCalledWith("Image upload failed: Disk full (os error 28)"));
    expect(dom.querySelectorAll("img[src]")).toHaveLength(0);
    for (const [text] of vi.mocked(props.onChange).mock.calls) expect(text).not.toContain("blob:");
  });

  it("follows no link, neither one of the text nor one drawn in a sketch block's shadow root", async () => {
    const { dom } = mount({ body: "[web](https://example.org)\n\n```fendra\nbox\n```\n" });
    // fireEvent answers false when the click's default (the web view following the link) was cancelled.
    expect(fireEvent.click(dom.querySelector("a[href]")!)).toBe(false);
    const block = await waitFor(() => {
      const found = dom.querySelector(".fendra-block");
      expect(found).not.toBeNull();
      return found!;
    });
    const shadow = block.appendChild(document.createElement("span")).attachShadow({ mode: "open" });
    shadow.innerHTML = `<a href="/?route=updater"><b>node</b></a>`;
    expect(fireEvent.click(shadow.querySelector("b")!)).toBe(false);
    expect(bridge.opened).toEqual([]);
  });

  it("links a page relative to the page being edited, and offers Remove link only on a link", () => {
    const { props, editor } = mount({ body: "See", pagePath: "guide/setup.md" });
    act(() => void editor().commands.focus("end"));
    fireEvent.click(screen.getByRole("button", { name: "Link (Ctrl+K)" }));
    expect(screen.queryByRole("button", { name: "Remove link" })).toBeNull();
    fireEvent.change(screen.getByPlaceholderText("Search docs…"), { target: { value: "home" } });
    fireEvent.click(screen.getByRole("button", { name: /Home/ }));
    expect(props.onChange).toHaveBeenLastCalledWith("See[Home](../index.md)");

    act(() => void editor().chain().setTextSelection(5).run());
    act(() => void editor().commands.keyboardShortcut("Mod-k"));
    fireEvent.click(screen.getByRole("tab", { name: "URL" }));
    expect(screen.getByRole("button", { name: "Remove link" })).toBeTruthy();
  });
});
