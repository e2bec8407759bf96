// The editor's HTML back to Markdown: turndown with the program's rules, for the blocks the user
// changed or added (an untouched block is written as its own source, see MarkdownWriter). Each
// top-level block is written on its own; blocks written without a page are joined by one empty
// line.
import TurndownService from "turndown";
import { editorNodes } from "./editorNodes";
import { writeImageSources } from "./image";
import { writingContext } from "./markdownHints";
import { NO_PAGE, type PageContext } from "./pageContext";
import { joinSplitMarks } from "./splitMarks";

function createTurndown(): TurndownService {
  // Nodes that stand for written text must be written even when they show nothing (an empty list
  // item, an empty conflict side, an empty sketch, a line break); the converter would otherwise
  // skip them as blank.
  const keptWhenBlank: TurndownService.Rule[] = [];
  const service: TurndownService = new TurndownService({
    headingStyle: "atx",
    bulletListMarker: "-",
    codeBlockStyle: "fenced",
    fence: "```",
    emDelimiter: "*",
    strongDelimiter: "**",
    linkStyle: "inlined",
    // Blanks inside inline code are its text: left to the converter they moved out of the code
    // ("`static `" written as "`static` ") or ran together.
    preformattedCode: true,
    blankReplacement: (content, node): string => {
      for (const rule of keptWhenBlank) {
        const filter = rule.filter as (node: HTMLElement, options: TurndownService.Options) => boolean;
        if (filter(node as HTMLElement, {})) return rule.replacement!(content, node, {});
      }
      // Inline code of blanks only is text all the same ("` `").
      if (node.nodeName === "CODE" && node.parentNode?.nodeName !== "PRE" && node.textContent) return `\`${node.textContent}\``;
      const isBlock = (node as { isBlock?: boolean }).isBlock;
      // No-break spaces are text, not blanks (a table cell holding only "&nbsp;").
      const kept = (node.textContent ?? "").replace(/[^\u00a0]/g, "");
      if (kept) return isBlock ? `\n\n${service.escape(kept)}\n\n` : service.escape(kept);
      return isBlock ? "\n\n" : "";
    },
  });
  const convert = (element: HTMLElement) => service.turndown(element);
  // Rules added later are consulted first.
  for (const node of editorNodes()) {
    const rules = node.toMarkdown.rules(convert);
    for (const [name, rule] of Object.entries(rules)) service.addRule(name, rule);
    for (const name of node.toMarkdown.keptWhenBlank ?? []) keptWhenBlank.push(rules[name]);
  }
  const escape = service.escape.bind(service);
  const fullEscape = (text: string) =>
    escape(text)
      // Text that would read back as raw HTML, an entity, strikethrough or a ")" list item.
      .replace(/<(?=[A-Za-z/!?])/g, "\\<")
      .replace(/&(?=#?[A-Za-z0-9]+;)/g, "\\&")
      .replace(/~/g, "\\~")
      // An underscore inside a word never emphasises ("snake_case").
      .replace(/(?<=[A-Za-z0-9])\\_(?=[A-Za-z0-9])/g, "_")
      .replace(/^(\d+)\) /, "$1\\) ")
      // A "!" right before a link would make it an image; a "|" can make lines a table.
      .replace(/!$/, "\\!")
      .replace(/\|/g, "\\|")
      // A footnote reference is written as such, not as escaped brackets.
      .replace(/\\\[\^([^\]\s\\]+)\\\]/g, "[^$1]");
  // Only what always reads as Markdown: a backslash before punctuation, a tag, an entity.
  const lightEscape = (text: string) =>
    text
      .replace(/\\(?=[!-/:-@[-`{-~])/g, "\\\\")
      .replace(/<(?=[A-Za-z/!?])/g, "\\<")
      .replace(/&(?=#?[A-Za-z0-9]+;)/g, "\\&");
  service.escape = (text: string) => {
    const { lightEscapes, style } = writingContext();
    const escaped = lightEscapes ? lightEscape(text) : fullEscape(text);
    if (style.entities.size === 0) return escaped;
    // Characters the page writes as entities (a no-break space as "&nbsp;") are written so again.
    return Array.from(escaped, (char) => style.entities.get(char) ?? char).join("");
  };
  return service;
}

let shared: TurndownService | null = null;

function turndown(): TurndownService {
  shared ??= createTurndown();
  return shared;
}

/** One top-level block of the editor's HTML as Markdown (no surrounding blank lines). */
export function blockToMarkdown(block: Node, page: PageContext, uploads: ReadonlyMap<string, string>): string {
  const holder = block.ownerDocument!.createElement("div");
  holder.appendChild(block.cloneNode(true));
  writeImageSources(holder, page, uploads);
  joinSplitMarks(holder);
  // A line break's shown blank would be written as a trailing blank before it.
  for (const span of Array.from(holder.querySelectorAll("span[data-soft-break]"))) span.textContent = "";
  return turndown().turndown(holder);
}

/** Joins the Markdown of the blocks, replacing every temporary upload address by its stored path. */
function joinBlocks(blocks: readonly string[], uploads: ReadonlyMap<string, string>): string {
  let markdown = blocks.filter((block) => block !== "").join("\n\n");
  for (const [temporary, stored] of uploads) markdown = markdown.split(temporary).join(stored);
  return markdown;
}

export function editorHtmlToMarkdown(
  html: string,
  page: PageContext = NO_PAGE,
  uploads: ReadonlyMap<string, string> = new Map(),
): string {
  const doc = new DOMParser().parseFromString(`<!DOCTYPE html><html><body>${html}</body></html>`, "text/html");
  const blocks = Array.from(doc.body.childNodes).map((block) => {
    const beside = [(block as Element).previousElementSibling, (block as Element).nextElementSibling];
    if (block.nodeType === 1 && beside.some((other) => /^(UL|OL|PRE)$/.test(other?.nodeName ?? ""))) {
      (block as Element).setAttribute("data-md-no-indent", "");
    }
    return blockToMarkdown(block, page, uploads);
  });
  return joinBlocks(blocks, uploads);
}
