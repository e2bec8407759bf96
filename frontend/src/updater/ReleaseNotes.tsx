import { MarkdownView } from "../markdown/MarkdownView";

// A compact typographic style for short notes: small headings, tight lists and paragraphs.
const compact = [
  "text-sm leading-relaxed select-text",
  "[&_h1]:mt-3 [&_h1]:mb-1 [&_h1]:text-base [&_h1]:font-semibold",
  "[&_h2]:mt-3 [&_h2]:mb-1 [&_h2]:text-sm [&_h2]:font-semibold",
  "[&_h3]:mt-2 [&_h3]:mb-1 [&_h3]:text-sm [&_h3]:font-medium",
  "[&_p]:my-1.5 [&_ul]:my-1.5 [&_ul]:list-disc [&_ul]:pl-5 [&_ol]:my-1.5 [&_ol]:list-decimal [&_ol]:pl-5",
  "[&_a]:text-sky-700 [&_a]:underline dark:[&_a]:text-sky-400",
  "[&_code]:rounded [&_code]:bg-zinc-100 [&_code]:px-1 [&_code]:font-mono [&_code]:text-[0.9em] dark:[&_code]:bg-zinc-800",
  "[&>h1:first-child]:mt-0 [&>h2:first-child]:mt-0 [&>h3:first-child]:mt-0 [&>p:first-child]:mt-0 [&>ul:first-child]:mt-0 [&>ol:first-child]:mt-0",
].join(" ");

/** The release notes of an offered update, as Markdown without the GitHub extensions. */
export function ReleaseNotes({ notes }: { notes: string }) {
  if (notes.trim() === "") return <p className="text-zinc-500 italic">No release notes provided.</p>;
  return <MarkdownView markdown={notes} gfm={false} className={compact} />;
}
