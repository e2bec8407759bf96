// Markdown with GitHub's extensions, where only fences whose info string starts with the word
// "fendra" get a language of their own; other code blocks stay plain text.
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { StreamLanguage, type Language } from "@codemirror/language";
import { fendraStreamParser, type FendraStream } from "fendra";

const fendraLanguage = StreamLanguage.define<null>({
  name: fendraStreamParser.name,
  token: (stream) => fendraStreamParser.token(stream as unknown as FendraStream),
  languageData: fendraStreamParser.languageData,
});

/** The first word of a fence's info string, cut at a blank or ":". */
export function fenceLanguageWord(info: string): string {
  return info.trim().split(/[\s:]/, 1)[0] ?? "";
}

export function codeLanguageFor(info: string): Language | null {
  return fenceLanguageWord(info) === "fendra" ? fendraLanguage : null;
}

export function markdownWithSketches() {
  return markdown({ base: markdownLanguage, codeLanguages: codeLanguageFor, addKeymap: true });
}
