// Markdown with GitHub's extensions, where only fences whose info string starts with the word
// "fendra" get a language of their own; other code blocks stay plain text.
import { markdown, markdownLanguage } from "@codemirror/lang-markdown";
import { Language, LanguageSupport, StreamLanguage } from "@codemirror/language";
import { fendraStreamParser, type FendraStream } from "fendra";
import { PrefixReuseParser } from "./prefixReuse";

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

/** GitHub-flavoured Markdown whose parse after an edit does not grow with the page's length. */
export function markdownWithSketches() {
  const support = markdown({ base: markdownLanguage, codeLanguages: codeLanguageFor, addKeymap: true });
  const language = support.language;
  return new LanguageSupport(new Language(language.data, new PrefixReuseParser(language.parser), [], language.name), support.support);
}
