// What the link dialog offers and where it opens.
import type { Editor } from "@tiptap/core";
import type { DocEntry } from "../../../native/types";

export const MAX_PAGE_ROWS = 80;

/** The pages (not folders) a search finds by title or path, ignoring case; at most 80. */
export function matchingPages(docs: readonly DocEntry[], search: string): DocEntry[] {
  const needle = search.trim().toLowerCase();
  const pages = docs.filter((doc) => !doc.is_dir);
  const found = needle
    ? pages.filter((doc) => doc.title.toLowerCase().includes(needle) || doc.rel_path.toLowerCase().includes(needle))
    : pages;
  return found.slice(0, MAX_PAGE_ROWS);
}

/** An address with a scheme and "//" opens on the "URL" tab, anything else on "Page". */
export function initialLinkTab(href: string): "page" | "url" {
  return /^[A-Za-z]+:\/\//.test(href) ? "url" : "page";
}

export interface LinkSelection {
  /** The address of the link at the selection, or "". */
  href: string;
  /** The selected text, blocks apart by a blank, trimmed. */
  label: string;
}

export function linkAtSelection(editor: Editor): LinkSelection {
  const { from, to } = editor.state.selection;
  const href = String(editor.getAttributes("link").href ?? "");
  return { href, label: editor.state.doc.textBetween(from, to, " ").trim() };
}

/**
 * A selection gets the link (over the whole link already there); without one, the label (or the
 * address) is inserted as linked text at the cursor.
 */
export function insertLink(editor: Editor, href: string, label: string): void {
  if (!editor.state.selection.empty) {
    editor.chain().focus().extendMarkRange("link").setLink({ href }).run();
    return;
  }
  const text = label || href;
  editor
    .chain()
    .focus()
    .insertContent({ type: "text", text, marks: [{ type: "link", attrs: { href } }] })
    .unsetMark("link")
    .run();
}

/** Takes the link off the whole linked text around the cursor. */
export function removeLink(editor: Editor): void {
  editor.chain().focus().extendMarkRange("link").unsetLink().run();
}
