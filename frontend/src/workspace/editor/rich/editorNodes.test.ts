// @vitest-environment jsdom
// The list of nodes is data the conversions trust: a name that points nowhere would only show as a
// node silently dropped from a saved page.
import { describe, expect, it } from "vitest";
import { editorNodes } from "./editorNodes";

describe("the rich editor's list of nodes", () => {
  const nodes = editorNodes().map((node) => [node.name, node] as const);

  it.each(nodes)("%s: every rule kept when blank is one of its rules", (_name, node) => {
    const rules = node.toMarkdown.rules((element) => element.textContent ?? "");
    for (const name of node.toMarkdown.keptWhenBlank ?? []) expect(Object.keys(rules)).toContain(name);
  });
});
