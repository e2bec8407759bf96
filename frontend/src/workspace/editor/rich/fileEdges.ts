/**
 * The Markdown of an edited body with the loaded body's leading empty lines (between the front
 * matter and the text) and its final line feed, so an edit does not change the file's edges.
 */
export function keepFileEdges(loaded: string, markdown: string): string {
  const lead = /^(?:[ \t]*\r?\n)*/.exec(loaded)?.[0] ?? "";
  const finalFeed = loaded === "" || /\n$/.test(loaded) ? "\n" : "";
  return markdown === "" ? lead : `${lead}${markdown}${finalFeed}`;
}
