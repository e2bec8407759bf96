// The Markdown renderer of the program: the reading view draws page bodies with it (GitHub
// extensions on) and the updater shows release notes with it (GitHub extensions off).
import Markdown, { type Components, type UrlTransform } from "react-markdown";
import rehypeHighlight from "rehype-highlight";
import rehypeSlug from "rehype-slug";
import remarkGfm from "remark-gfm";
import type { PluggableList } from "unified";
import { remarkUnderline } from "./remarkUnderline";
import { filterUrl } from "./urlFilter";

export interface MarkdownViewProps {
  markdown: string;
  /** GitHub-flavoured tables, task lists, strikethrough and autolinks. */
  gfm?: boolean;
  /** Highlights code blocks that name their language (never guessed). */
  highlight?: boolean;
  /** Elements drawn by the caller's own rules (links, images, code blocks). */
  components?: Components;
  className?: string;
}

const urlTransform: UrlTransform = (url, key, node) => filterUrl(url, key, node.tagName);

// Diagram and sketch blocks are drawn by their own components; highlighting them would only
// produce "unknown language" notices.
const highlightOptions = { detect: false, plainText: ["mermaid", "bpmn", "fendra"] };

export function markdownPlugins(gfm: boolean, highlight: boolean): {
  remarkPlugins: PluggableList;
  rehypePlugins: PluggableList;
} {
  const rehypePlugins: PluggableList = [rehypeSlug];
  if (highlight) rehypePlugins.push([rehypeHighlight, highlightOptions]);
  return { remarkPlugins: gfm ? [remarkGfm, remarkUnderline] : [remarkUnderline], rehypePlugins };
}

/**
 * Raw HTML in the text is shown as text (but for the <u> pairs the rich editor writes for
 * underline); link and image addresses pass `filterUrl`; every heading
 * gets an identifier from a slugger that starts afresh for each rendering.
 */
export function MarkdownView({ markdown, gfm = true, highlight = true, components, className }: MarkdownViewProps) {
  const { remarkPlugins, rehypePlugins } = markdownPlugins(gfm, highlight);
  const body = (
    <Markdown
      remarkPlugins={remarkPlugins}
      rehypePlugins={rehypePlugins}
      urlTransform={urlTransform}
      components={components}
    >
      {markdown}
    </Markdown>
  );
  return className ? <div className={className}>{body}</div> : body;
}
