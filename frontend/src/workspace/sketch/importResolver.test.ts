import { describe, expect, it } from "vitest";
import { readSketchImports } from "./importDeclaration";
import { createSketchImportResolver, normalizeImportPath } from "./importResolver";
import { collectSketchFences } from "./sketchFences";

const page = (front: string, body = "") => `---\n${front}\n---\n${body}`;

describe("import declaration", () => {
  it.each([
    ["one path", "title: A\nfendra:\n  import: shared.md", ["shared.md"]],
    ["a bracket list, bare and quoted", 'fendra:\n  import: [a.md, "b c.md"]', ["a.md", "b c.md"]],
    ["empty brackets", "fendra:\n  import: []", []],
    ["dash items", "fendra:\n  import:\n    - a.md\n    - 'b.md'\n  other: 1", ["a.md", "b.md"]],
    ["a comment after the key", "fendra:   # sketches\n  import: a.md # the shared one", ["a.md"]],
    ["a value on the fendra line declares nothing", "fendra: yes\n  import: a.md", []],
    ["only the first fendra line counts", "fendra: x\nfendra:\n  import: a.md", []],
    ["a key outside the block", "fendra:\nimport: a.md", []],
    ["other keys under fendra", "fendra:\n  theme: dark", []],
  ])("%s", (_name, front, paths) => {
    expect(readSketchImports(page(front))).toEqual(paths);
  });

  it("needs a closed front-matter block at the start", () => {
    expect(readSketchImports("fendra:\n  import: a.md")).toEqual([]);
    expect(readSketchImports("---\nfendra:\n  import: a.md\n")).toEqual([]);
    expect(readSketchImports("--- \r\nfendra:\r\n  import: a.md\r\n---\r\nbody")).toEqual(["a.md"]);
  });
});

describe("sketch fences of a body", () => {
  it("collects bodies and names, skipping other fences", () => {
    const body = [
      "Intro",
      "```fendra",
      "component card",
      "end",
      "```",
      "```js",
      "x()",
      "```",
      "```fendra:Login Page",
      "card",
      "```",
      "```fendra",
      "```",
    ].join("\n");
    expect(collectSketchFences(body)).toEqual([
      { body: "component card\nend", name: null },
      { body: "card", name: "Login Page" },
      { body: "", name: null },
    ]);
  });

  it("takes no fence that does not start a line or is never closed", () => {
    expect(collectSketchFences("text ```fendra\nx\n```")).toEqual([]);
    expect(collectSketchFences("```fendra\nx\n")).toEqual([]);
    expect(collectSketchFences("```fendrax\nx\n```")).toEqual([]);
  });
});

describe("path normalising", () => {
  it.each([
    ["/p/02-guide/../shared.md", "/p/shared.md"],
    ["/p/./a//b.md", "/p/a/b.md"],
    ["/../../x", "/x"],
    ["C:\\work\\p\\a.md", "C:/work/p/a.md"],
    ["", "/"],
  ])("%j → %j", (path, normal) => {
    expect(normalizeImportPath(path)).toBe(normal);
  });
});

function resolverOver(files: Record<string, string>) {
  const reads: string[] = [];
  const resolver = createSketchImportResolver("/p", async (_root, rel) => {
    reads.push(rel);
    if (!(rel in files)) throw `read failed: No such file or directory (os error 2)`;
    return files[rel]!;
  });
  return { resolver, reads };
}

const imports = (...paths: string[]) => `fendra:\n  import: [${paths.join(", ")}]`;

describe("import resolver", () => {
  it("reads imports beside the page and above it, wrapping each sketch fence of theirs", async () => {
    const { resolver, reads } = resolverOver({
      "02-guide/shared.md": page("title: S", "Text\n```fendra\ncomponent a\nend\n```\n\n```fendra\ncomponent b\nend\n```\n"),
      "top.md": "```fendra\ncomponent t\nend\n```",
    });
    const result = await resolver.resolveForDoc({ docRelPath: "02-guide/page.md", source: page(imports("shared.md", "../top.md")) });
    expect(reads).toEqual(["02-guide/shared.md", "top.md"]);
    expect(result.importedPaths).toEqual(["/p/02-guide/shared.md", "/p/top.md"]);
    expect(result.warnings).toEqual([]);
    expect(result.importsSource).toBe(
      "```fendra\ncomponent a\nend\n```\n\n```fendra\ncomponent b\nend\n```\n\n```fendra\ncomponent t\nend\n```",
    );
  });

  it("warns about globs, paths outside the project and unreadable pages, and still resolves the rest", async () => {
    const { resolver, reads } = resolverOver({ "ok.md": "```fendra\ncomponent ok\nend\n```" });
    const result = await resolver.resolveForDoc({
      docRelPath: "page.md",
      source: page(imports("*.md", "../../../outside.md", "gone.md", "ok.md")),
    });
    expect(reads).toEqual(["gone.md", "ok.md"]);
    expect(result.warnings).toEqual([
      'Skipping glob "*.md" in fendra.import — v1 supports relative paths only.',
      'Failed to read fendra.import "../../../outside.md" (/outside.md): fendraImports: refusing to read "/outside.md" outside project root "/p"',
      'Failed to read fendra.import "gone.md" (/p/gone.md): read failed: No such file or directory (os error 2)',
    ]);
    expect(result.importedPaths).toEqual(["/p/ok.md"]);
  });

  it("follows imports of imported pages, definitions first, and ends a cycle with a warning", async () => {
    const { resolver } = resolverOver({
      "a.md": page(imports("b.md"), "```fendra\ncomponent a\nend\n```"),
      "b.md": page(imports("a.md", "page.md"), "```fendra\ncomponent b\nend\n```"),
    });
    const result = await resolver.resolveForDoc({ docRelPath: "page.md", source: page(imports("a.md")) });
    expect(result.importedPaths).toEqual(["/p/b.md", "/p/a.md"]);
    expect(result.importsSource.indexOf("component b")).toBeLessThan(result.importsSource.indexOf("component a"));
    expect(result.warnings).toHaveLength(2);
    expect(result.warnings[0]).toContain("import cycle");
  });

  it("keeps what it read until the cache is cleared", async () => {
    const files = { "s.md": "```fendra\ncomponent one\nend\n```" };
    const { resolver, reads } = resolverOver(files);
    const request = { docRelPath: "page.md", source: page(imports("s.md")) };
    await resolver.resolveForDoc(request);
    files["s.md"] = "```fendra\ncomponent two\nend\n```";
    expect((await resolver.resolveForDoc(request)).importsSource).toContain("one");
    resolver.invalidate("/p/s.md");
    expect((await resolver.resolveForDoc(request)).importsSource).toContain("two");
    resolver.clearCache();
    await resolver.resolveForDoc(request);
    expect(reads).toEqual(["s.md", "s.md", "s.md"]);
  });

  it("declares nothing without front matter", async () => {
    const { resolver, reads } = resolverOver({});
    expect(await resolver.resolveForDoc({ docRelPath: "x.md", source: "# Title" })).toEqual({
      importsSource: "",
      importedPaths: [],
      warnings: [],
    });
    expect(reads).toEqual([]);
  });
});
