// Links inside the editor: a click does nothing (the editor is for writing, following a link is
// the reading view's job), Ctrl/Cmd+K opens the link dialog, and an address whose protocol could
// run code never becomes a link.
import { Extension } from "@tiptap/core";
import { Plugin, PluginKey } from "@tiptap/pm/state";

export interface LinkBehaviourOptions {
  /** Opens the link dialog for the selection. */
  openLinkDialog: () => void;
}

/** Whether `href` may stay a link: relative addresses and the usual safe protocols. */
export function isSafeLinkAddress(href: string): boolean {
  // Browsers skip control characters and blanks inside a scheme ("java\tscript:"), so they go first.
  // eslint-disable-next-line no-control-regex -- those characters are what is being removed
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(href.replace(/[\u0000-\u0020\u007f-\u00a0\u1680\u180e\u2000-\u2029\u205f\u3000]/g, ""));
  return !scheme || SAFE_SCHEMES.has(scheme[1].toLowerCase());
}

const SAFE_SCHEMES = new Set(["http", "https", "mailto", "tel", "ftp", "ftps", "sms", "xmpp"]);

/** Links with an unsafe address become their plain text. */
export function dropUnsafeLinks(root: ParentNode): void {
  for (const link of Array.from(root.querySelectorAll("a[href]"))) {
    if (isSafeLinkAddress(link.getAttribute("href") ?? "")) continue;
    link.replaceWith(...Array.from(link.childNodes));
  }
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
      new Plugin({
        key: new PluginKey("linkClicks"),
        props: {
          handleDOMEvents: {
            click: (_view, event) => {
              const target = event.target as HTMLElement | null;
              if (!target?.closest?.("a[href]")) return false;
              event.preventDefault();
              return true;
            },
          },
        },
      }),
    ];
  },
});
