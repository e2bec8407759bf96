// The editor's standard nodes and marks (paragraphs, headings, emphasis, code, quotes, lists,
// rules, breaks, links, underline, history), how the converter's HTML for them carries the way
// each was written, and how the ones that need it are written back.
import { Extension } from "@tiptap/core";
import Code from "@tiptap/extension-code";
import StarterKit from "@tiptap/starter-kit";
import { Renderer, type RendererObject, type Tokens } from "marked";
import type TurndownService from "turndown";
import { escapeHtml } from "./escapeHtml";
import { isSafeLinkAddress, linkFormOf } from "./link";
import { hintAttribute, normalisedLabel, withHints, writingContext } from "./markdownHints";
import { verbatimInlineHtml } from "./verbatimInline";

export const starterKit = StarterKit.configure({
  code: false,
  link: {
    openOnClick: false,
    autolink: true,
    linkOnPaste: true,
    HTMLAttributes: { target: null, rel: null },
    // The schemes the reading view links, not the kit's own list.
    isAllowedUri: (url) => isSafeLinkAddress(url),
  },
  underline: {},
});

// Inline code can sit inside a link, bold, italic or strike ("[`parse`](…)", "**`x`**"). Ranked
// after the other marks, it is the innermost one, so it is written inside their delimiters.
export const inlineCode = Code.extend({ excludes: "", priority: 90 });

/** Keeps what Markdown writes that the kit's nodes have no attribute for: link titles, a code
 * fence's whole info string, and how each piece was written (see markdownHints). */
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
          mdForm: hintAttribute("mdForm", "data-md-form"),
          mdLabel: hintAttribute("mdLabel", "data-md-label"),
          mdTarget: hintAttribute("mdTarget", "data-md-target"),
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
          mdFence: hintAttribute("mdFence", "data-md-fence"),
        },
      },
      { types: ["heading"], attributes: { mdSetext: hintAttribute("mdSetext", "data-md-setext") } },
      { types: ["horizontalRule"], attributes: { mdRule: hintAttribute("mdRule", "data-md-rule") } },
      { types: ["hardBreak"], attributes: { mdBreak: hintAttribute("mdBreak", "data-md-break") } },
      { types: ["bold", "italic", "strike"], attributes: { mdDelim: hintAttribute("mdDelim", "data-md-delim") } },
    ];
  },
});

const standard = Renderer.prototype;

/** The converter's rules for the kit's pieces: the way each was written goes with it as a hint. */
export const starterKitReading: RendererObject = {
  heading(token: Tokens.Heading) {
    const html = standard.heading.call(this, token);
    const lines = token.raw.replace(/\n+$/, "").split("\n");
    if (/^ {0,3}#/.test(lines[0])) return html;
    // An underline as long as the title's last line is drawn to fit the title when it changes.
    const underline = lines[lines.length - 1].trim();
    const title = (lines[lines.length - 2] ?? "").trim();
    return withHints(html, { "data-md-setext": underline.length === title.length ? underline[0] : underline });
  },
  hr(token: Tokens.Hr) {
    return withHints(standard.hr.call(this, token), { "data-md-rule": token.raw.trim() });
  },
  code(token: Tokens.Code) {
    const info = (token.lang ?? "").trim();
    const language = /^\S*/.exec(info)?.[0] ?? "";
    // The converter keeps one line feed too many at the end of the text; the rest are lines.
    const text = token.text.replace(/\n$/, "");
    const fence = /^ {0,3}(`{3,}|~{3,})/.exec(token.raw)?.[1] ?? "    ";
    const infoAttr = info ? ` data-info="${escapeHtml(info)}"` : "";
    const classAttr = language ? ` class="language-${escapeHtml(language)}"` : "";
    return `<pre${infoAttr} data-md-fence="${fence}"><code${classAttr}>${escapeHtml(text)}</code></pre>\n`;
  },
  strong(token: Tokens.Strong) {
    return withHints(standard.strong.call(this, token), { "data-md-delim": token.raw.slice(0, 2) });
  },
  em(token: Tokens.Em) {
    return withHints(standard.em.call(this, token), { "data-md-delim": token.raw[0] });
  },
  del(token: Tokens.Del) {
    return withHints(standard.del.call(this, token), { "data-md-delim": token.raw.startsWith("~~") ? "~~" : "~" });
  },
  br(token: Tokens.Br) {
    // A table cell's "<br>" is kept as written; in a paragraph a break is a line's end.
    const ending = /^(\\| {2,})\n/.exec(token.raw)?.[1] ?? (/^<br/i.test(token.raw) ? token.raw : null);
    return withHints(standard.br.call(this, token), { "data-md-break": ending });
  },
  link(token: Tokens.Link) {
    // A link without text has nothing in the editor to carry it; one whose scheme is not a safe
    // one must not become a live link. Either stays as it was written.
    if (token.text === "" && (!token.tokens || token.tokens.length === 0)) return verbatimInlineHtml(token.raw);
    if (!isSafeLinkAddress(token.href ?? "")) return verbatimInlineHtml(token.raw);
    return withHints(standard.link.call(this, token), linkFormOf(token.raw));
  },
};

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

/**
 * A link or image written as a reference to a definition of the page ("[text][label]",
 * "[label][]", "[label]"), when the page still defines that label and the link still leads where
 * it led when the page was read.
 */
export function referenceForm(element: HTMLElement, content: string, href: string): string | null {
  if (writingContext().plain) return null;
  const form = element.getAttribute("data-md-form");
  const label = element.getAttribute("data-md-label");
  if (label === null || (form !== "full" && form !== "collapsed" && form !== "shortcut")) return null;
  const definition = writingContext().links[normalisedLabel(label)];
  if (!definition || element.getAttribute("data-md-target") !== href) return null;
  if (form !== "full" && content === label) return form === "collapsed" ? `[${content}][]` : `[${content}]`;
  return `[${content}][${label}]`;
}

/**
 * Whether a bare address can end where the element ends: what follows would otherwise be read
 * as more of the address.
 */
function endsBareAddress(element: Element): boolean {
  const next = element.nextSibling;
  if (!next) return true;
  const text = next.nodeType === 3 ? (next.textContent ?? "") : "";
  const lineEnd = next.nodeName === "BR" || (next.nodeType === 1 && (next as Element).hasAttribute("data-soft-break"));
  return (next.nodeType === 3 || lineEnd) && /^[.,:;!?]*(?:\s|$)/.test(text);
}

/** A link whose text is its address, written as the page wrote it: bare or in angle brackets. */
function autolinkForm(element: HTMLElement, href: string): string | null {
  const text = element.textContent ?? "";
  if (element.getAttribute("title") || element.children.length > 0) return null;
  const isItsAddress = text === href || href === `mailto:${text}` || href === `http://${text}`;
  const bare = element.getAttribute("data-md-form") === "bare" && !writingContext().plain;
  if (bare && isItsAddress && endsBareAddress(element)) return text;
  if (text === href && /^[a-z][a-z0-9+.-]{1,31}:[^\s<>]*$/i.test(href)) return `<${href}>`;
  if (href === `mailto:${text}` && EMAIL.test(text)) return `<${text}>`;
  return null;
}

/** The mark's own delimiter ("_", "__", "~"), or the page's. Underscores do not work inside words. */
function delimiter(node: Node, pageWay: string, plain: string): string {
  return (writingContext().plain ? null : (node as HTMLElement).getAttribute("data-md-delim")) ?? (writingContext().plain ? plain : pageWay);
}

export const starterKitRules: Record<string, TurndownService.Rule> = {
  underline: {
    filter: ["u"],
    replacement: (content) => `<u>${content}</u>`,
  },
  strikethrough: {
    filter: ["del", "s", "strike" as keyof HTMLElementTagNameMap],
    replacement: (content, node) => {
      const mark = delimiter(node, writingContext().style.strike, "~~");
      return `${mark}${content}${mark}`;
    },
  },
  strong: {
    filter: ["strong", "b"],
    replacement: (content, node) => {
      if (!content.trim()) return "";
      const mark = delimiter(node, writingContext().style.strong, "**");
      return `${mark}${content}${mark}`;
    },
  },
  emphasis: {
    filter: ["em", "i"],
    replacement: (content, node) => {
      if (!content.trim()) return "";
      const mark = delimiter(node, writingContext().style.emphasis, "*");
      return `${mark}${content}${mark}`;
    },
  },
  heading: {
    filter: ["h1", "h2", "h3", "h4", "h5", "h6"],
    replacement: (content, node) => {
      const level = Number(node.nodeName.charAt(1));
      const hint = (node as HTMLElement).getAttribute("data-md-setext");
      const underlined = level <= 2 && (hint !== null || writingContext().style.setext);
      const text = content.trim();
      if (underlined && text !== "") {
        // An underline drawn to fit ("=" alone in the hint) follows the title's last line.
        const char = level === 1 ? "=" : "-";
        const lastLine = text.slice(text.lastIndexOf("\n") + 1);
        const underline = hint && hint.length > 1 ? char.repeat(hint.length) : char.repeat(Math.max(1, [...lastLine].length));
        return `\n\n${text.replace(/[ \t]*\n[ \t]*/g, "\n")}\n${underline}\n\n`;
      }
      // A heading's own closing "#"s would be taken for the closing sequence.
      const line = text.replace(/\s*\n\s*/g, " ").replace(/(^|\s)(#+)\s*$/, "$1\\$2");
      return `\n\n${"#".repeat(level)}${line ? ` ${line}` : ""}\n\n`;
    },
  },
  rule: {
    filter: "hr",
    replacement: (_content, node) => `\n\n${(node as HTMLElement).getAttribute("data-md-rule") ?? writingContext().style.rule}\n\n`,
  },
  hardBreak: {
    filter: "br",
    replacement: (_content, node) => {
      // A break brought from a table cell ("<br>") ends a line like any other outside one.
      const written = (node as HTMLElement).getAttribute("data-md-break");
      return `${written && !written.startsWith("<") ? written : writingContext().style.hardBreak}\n`;
    },
  },
  fencedCode: {
    filter: (node) => node.nodeName === "PRE" && node.firstChild?.nodeName === "CODE",
    replacement: (_content, node) => {
      const element = node as HTMLElement;
      const code = element.firstChild as HTMLElement;
      const language = /(?:^|\s)language-(\S+)/.exec(code.getAttribute("class") ?? "")?.[1] ?? "";
      const info = element.getAttribute("data-info") ?? language;
      const text = code.textContent ?? "";
      const hint = element.getAttribute("data-md-fence");
      // Indented code has no info string and cannot start or end with an empty line; next to a
      // list or to other indented code it would be read as part of them.
      const besideIndented = element.hasAttribute("data-md-no-indent");
      if (hint === "    " && !info && !besideIndented && text.trim() !== "" && !/^[ \t]*\n|\n[ \t]*$/.test(text)) {
        return `\n\n${text.replace(/^(?=.)/gm, "    ")}\n\n`;
      }
      const preferred = hint && hint !== "    " ? hint : writingContext().style.fence;
      const char = info.includes("`") ? "~" : preferred[0];
      const fence = char.repeat(Math.max(preferred[0] === char ? preferred.length : 3, longestRun(text, char) + 1));
      return `\n\n${fence}${info}\n${text}\n${fence}\n\n`;
    },
  },
  inlineLink: {
    filter: (node) => node.nodeName === "A" && (node as HTMLElement).hasAttribute("href"),
    replacement: (content, node) => {
      const element = node as HTMLElement;
      const href = element.getAttribute("href") ?? "";
      const title = element.getAttribute("title");
      return (
        autolinkForm(element, href) ??
        referenceForm(element, content, href) ??
        `[${content}](${markdownDestination(href)}${markdownTitle(title)})`
      );
    },
  },
};
