// The editor's standard nodes and marks (paragraphs, headings, emphasis, code, quotes, lists,
// rules, breaks, links, underline, history) and how the ones that need it are written back.
import { Extension } from "@tiptap/core";
import StarterKit from "@tiptap/starter-kit";
import type TurndownService from "turndown";

export const starterKit = StarterKit.configure({
  link: {
    openOnClick: false,
    autolink: true,
    linkOnPaste: true,
    HTMLAttributes: { target: null, rel: null },
  },
  underline: {},
});

/** Keeps what Markdown writes that the kit's nodes have no attribute for: link titles and a
 * code fence's whole info string. */
export const markdownAttributes = Extension.create({
  name: "markdownAttributes",
  addGlobalAttributes() {
    return [
      {
        types: ["link"],
        attributes: {
          title: {
            default: null,
            parseHTML: (element) => element.getAttribute("title"),
            renderHTML: (attributes) => (attributes.title ? { title: attributes.title } : {}),
          },
        },
      },
      {
        types: ["codeBlock"],
        attributes: {
          info: {
            default: null,
            parseHTML: (element) => element.getAttribute("data-info"),
            renderHTML: (attributes) => (attributes.info ? { "data-info": attributes.info } : {}),
          },
        },
      },
    ];
  },
});

function longestRun(text: string, char: string): number {
  let longest = 0;
  for (const run of text.match(new RegExp(`\\${char}+`, "g")) ?? []) longest = Math.max(longest, run.length);
  return longest;
}

/** Percent-escapes of non-ASCII characters as the characters: the converter escapes them again. */
function readableAddress(href: string): string {
  return href.replace(/(?:%[89A-Fa-f][0-9A-Fa-f])+/g, (run) => {
    try {
      return decodeURIComponent(run);
    } catch {
      return run; // not UTF-8: keep the escapes as written
    }
  });
}

/** A link or image destination as Markdown reads it back. */
export function markdownDestination(address: string): string {
  const href = readableAddress(address);
  if (href === "" || /[\s<>]/.test(href)) return `<${href.replace(/[<>\n]/g, (c) => encodeURIComponent(c))}>`;
  return href.replace(/([()\\])/g, "\\$1");
}

export function markdownTitle(title: string | null): string {
  if (!title) return "";
  return ` "${title.replace(/\n+/g, " ").replace(/(["\\])/g, "\\$1")}"`;
}

const EMAIL = /^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$/;

export const starterKitRules: Record<string, TurndownService.Rule> = {
  underline: {
    filter: ["u"],
    replacement: (content) => `<u>${content}</u>`,
  },
  strikethrough: {
    filter: ["del", "s", "strike" as keyof HTMLElementTagNameMap],
    replacement: (content) => `~~${content}~~`,
  },
  heading: {
    filter: ["h1", "h2", "h3", "h4", "h5", "h6"],
    replacement: (content, node) => {
      const level = Number(node.nodeName.charAt(1));
      // A heading's own closing "#"s would be taken for the closing sequence.
      const text = content.replace(/\s*\n\s*/g, " ").replace(/(^|\s)(#+)\s*$/, "$1\\$2");
      return `\n\n${"#".repeat(level)}${text ? ` ${text}` : ""}\n\n`;
    },
  },
  fencedCode: {
    filter: (node) => node.nodeName === "PRE" && node.firstChild?.nodeName === "CODE",
    replacement: (_content, node) => {
      const element = node as HTMLElement;
      const code = element.firstChild as HTMLElement;
      const language = /(?:^|\s)language-(\S+)/.exec(code.getAttribute("class") ?? "")?.[1] ?? "";
      const info = element.getAttribute("data-info") ?? language;
      const text = (code.textContent ?? "").replace(/\n$/, "");
      const char = info.includes("`") ? "~" : "`";
      const fence = char.repeat(Math.max(3, longestRun(text, char) + 1));
      return `\n\n${fence}${info}\n${text}\n${fence}\n\n`;
    },
  },
  inlineLink: {
    filter: (node) => node.nodeName === "A" && (node as HTMLElement).hasAttribute("href"),
    replacement: (content, node) => {
      const element = node as HTMLElement;
      const href = element.getAttribute("href") ?? "";
      const title = element.getAttribute("title");
      const text = element.textContent ?? "";
      if (!title && text === href && /^[a-z][a-z0-9+.-]{1,31}:[^\s<>]*$/i.test(href)) return `<${href}>`;
      if (!title && href === `mailto:${text}` && EMAIL.test(text)) return `<${text}>`;
      return `[${content}](${markdownDestination(href)}${markdownTitle(title)})`;
    },
  },
};
