// Code highlighting with the highlighter's common languages (the ones pages mostly hold); a
// language it does not know stays plain.
import hljs from "highlight.js/lib/common";

/** The highlighted HTML of `text`, or null when the language is unknown. */
export function highlightCode(language: string, text: string): string | null {
  if (!hljs.getLanguage(language)) return null;
  return hljs.highlight(text, { language, ignoreIllegals: true }).value;
}
