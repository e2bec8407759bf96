// Links inside the editor: a click does nothing (the editor is for writing, following a link is
// the reading view's job), Ctrl/Cmd+K opens the link dialog, and an address whose scheme is not
// one of the safe ones never becomes a link (a page's link with such an address is kept as it was
// written, see markdownToEditorHtml).
import { Extension } from "@tiptap/core";
import { Plugin, PluginKey } from "@tiptap/pm/state";
import { hasSafeLinkScheme } from "../../../markdown/linkSchemes";
import { routeContentLinks } from "../../../shell/contentLinks";

export interface LinkBehaviourOptions {
  /** Opens the link dialog for the selection. */
  openLinkDialog: () => void;
}

/**
 * Whether `href` may be a link in the editor: by the schemes every view of a page shares. Browsers
 * skip control characters and blanks inside a scheme ("java\tscript:"), so they go first.
 */
export function isSafeLinkAddress(href: string): boolean {
  // eslint-disable-next-line no-control-regex -- those characters are what is being removed
  return hasSafeLinkScheme(href.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000]/g, ""));
}

/**
 * How a link (or, without its "!", an image) was written, from its source: in angle brackets, as
 * a bare address, or as one of the three reference forms with its label. An inline link needs
 * no hint.
 */
export function linkFormOf(raw: string): Record<string, string | null> {
  if (raw.startsWith("<")) return { "data-md-form": "angle" };
  if (!raw.startsWith("[")) return { "data-md-form": "bare" };
  if (raw.endsWith(")")) return {};
  if (raw.endsWith("][]")) return { "data-md-form": "collapsed", "data-md-label": raw.slice(1, -3) };
  const full = /\]\[((?:[^\]\\]|\\.)*)\]$/.exec(raw);
  if (full) return { "data-md-form": "full", "data-md-label": full[1] };
  return { "data-md-form": "shortcut", "data-md-label": raw.slice(1, -1) };
}

/**
 * A reference stays a reference while it leads where its definition led when the page was read:
 * each `tag` element (links or images) written as one notes its address as read.
 */
export function noteReferenceTargets(root: ParentNode, tag: "a" | "img"): void {
  for (const element of Array.from(root.querySelectorAll(`${tag}[data-md-label]`))) {
    element.setAttribute("data-md-target", element.getAttribute(tag === "a" ? "href" : "src") ?? "");
  }
}

export const LinkBehaviour = Extension.create<LinkBehaviourOptions>({
  name: "linkBehaviour",

  addOptions() {
    return { openLinkDialog: () => {} };
  },

  addKeyboardShortcuts() {
    return {
      "Mod-k": () => {
        this.options.openLinkDialog();
        return true;
      },
    };
  },

  addProseMirrorPlugins() {
    return [
      // Taken on the editor's root, not through the editor's own event handling, which skips the
      // blocks that handle their events themselves (a sketch's preview and its shadow root): a
      // link anywhere in the editor, those blocks' read-only pieces included, leads nowhere.
      new Plugin({
        key: new PluginKey("linkClicks"),
        view: (view) => ({ destroy: routeContentLinks(view.dom, () => true) }),
      }),
    ];
  },
});
