// A short Markdown text drawn in one go (the updater's release notes). Long page bodies are drawn
// by the reading view, which renders a long one in a worker and shows the result in slices.
import { useMemo } from "react";
import { markdownToHtml } from "./markdownHtml";

export interface MarkdownViewProps {
  markdown: string;
  /** GitHub-flavoured tables, task lists, strikethrough and autolinks. */
  gfm?: boolean;
  className?: string;
}

/** The renderer's HTML holds no raw HTML of the text and only filtered addresses. */
export function MarkdownView({ markdown, gfm = true, className }: MarkdownViewProps) {
  const html = useMemo(() => markdownToHtml(markdown, { gfm }), [markdown, gfm]);
  return <div className={className} dangerouslySetInnerHTML={{ __html: html }} />;
}
