import { describe, expect, it } from "vitest";
import { resolveDocLink } from "./docLinks";

describe("resolveDocLink from guide/setup.md", () => {
  it.each([
    ["", "anchor", ""],
    ["#install", "anchor", "#install"],
    ["../index.md", "in-tree", "index.md"],
    ["./img/a.png", "in-tree", "guide/img/a.png"],
    ["/_assets/a.png", "in-tree", "_assets/a.png"],
    ["other.md#install", "in-tree", "guide/other.md#install"],
    ["other.md#a#b", "in-tree", "guide/other.md#a"],
    ["other.md#", "in-tree", "guide/other.md"],
    ["../../../../x.md", "in-tree", "x.md"],
    ["a//./b/../c.md", "in-tree", "guide/a/c.md"],
    ["mailto:team@example.org", "external", "mailto:team@example.org"],
    ["HTTPS://Example.org/x", "external", "HTTPS://Example.org/x"],
    ["git+ssh://host/repo", "external", "git+ssh://host/repo"],
    ["1http://x", "in-tree", "guide/1http:/x"],
  ])("%j is %s %j", (target, kind, value) => {
    expect(resolveDocLink("guide/setup.md", target)).toEqual({ kind, value });
  });

  it("resolves against the docs root for a top-level page", () => {
    expect(resolveDocLink("index.md", "guide/setup.md")).toEqual({ kind: "in-tree", value: "guide/setup.md" });
  });
});
