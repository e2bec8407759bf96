import { describe, expect, it } from "vitest";
import { decodeAddressPart, resolveDocLink } from "./docLinks";

describe("resolveDocLink from guide/setup.md", () => {
  it.each([
    ["", "anchor", ""],
    ["#install", "anchor", "#install"],
    ["mailto:team@example.org", "external", "mailto:team@example.org"],
    ["HTTPS://Example.org/x", "external", "HTTPS://Example.org/x"],
    ["git+ssh://host/repo", "external", "git+ssh://host/repo"],
  ])("%j is %s %j", (target, kind, value) => {
    expect(resolveDocLink("guide/setup.md", target)).toEqual({ kind, value });
  });

  it.each([
    ["../index.md", "index.md", ""],
    ["./img/a.png", "guide/img/a.png", ""],
    ["/_assets/a.png", "_assets/a.png", ""],
    ["other.md#install", "guide/other.md", "install"],
    ["other.md#a#b", "guide/other.md", "a"],
    ["other.md#", "guide/other.md", ""],
    ["../../../../x.md", "x.md", ""],
    ["a//./b/../c.md", "guide/a/c.md", ""],
    ["1http://x", "guide/1http:/x", ""],
    // Written with escapes, or escaped by the renderer on the way: decoded once either way.
    ["04%20release%20notes.md", "guide/04 release notes.md", ""],
    ["03-caf%C3%A9-notes.md", "guide/03-café-notes.md", ""],
    ["03-café-notes.md", "guide/03-café-notes.md", ""],
    ["../_assets/my%2520pic.png", "_assets/my%20pic.png", ""],
    ["100%.md", "guide/100%.md", ""],
    ["a%20b%zz.md", "guide/a b%zz.md", ""],
    ["/notes.md#caf%C3%A9--cr%C3%A8me", "notes.md", "café--crème"],
    ["notes.md#caf%C3%A9--cr%C3%A8me", "guide/notes.md", "café--crème"],
  ])("%j is the page or file %j, fragment %j", (target, path, fragment) => {
    expect(resolveDocLink("guide/setup.md", target)).toEqual({
      kind: "in-tree",
      value: fragment ? `${path}#${fragment}` : path,
      path,
      fragment,
    });
  });

  it("resolves against the docs root for a top-level page", () => {
    expect(resolveDocLink("index.md", "guide/setup.md")).toMatchObject({ kind: "in-tree", path: "guide/setup.md" });
  });
});

describe("decodeAddressPart", () => {
  it.each([
    ["plain.md", "plain.md"],
    ["a%20b", "a b"],
    ["%E2%82%AC", "€"],
    ["%E2%82", "%E2%82"],
    ["50%", "50%"],
    ["%41%zz%42", "A%zzB"],
  ])("%j → %j", (part, text) => {
    expect(decodeAddressPart(part)).toBe(text);
  });
});
