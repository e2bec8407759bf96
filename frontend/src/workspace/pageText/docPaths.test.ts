import { describe, expect, it } from "vitest";
import { assetDisplayName, docFilePath, docsFolderPath } from "./docPaths";

describe("docFilePath", () => {
  it.each([
    ["/home/me/proj", "guide/a.md", "/home/me/proj/.project/docs/guide/a.md"],
    ["C:\\Users\\me\\proj", "guide/a.md", "C:\\Users\\me\\proj\\.project\\docs\\guide\\a.md"],
    ["\\\\?\\C:\\proj", "_assets/x.png", "\\\\?\\C:\\proj\\.project\\docs\\_assets\\x.png"],
    ["C:/mixed\\root", "a.md", "C:/mixed\\root/.project/docs/a.md"],
  ])("%s + %s", (root, rel, expected) => {
    expect(docFilePath(root, rel)).toBe(expected);
  });

  it("names the docs folder with the same separator", () => {
    expect(docsFolderPath("C:\\proj")).toBe("C:\\proj\\.project\\docs");
    expect(docsFolderPath("/proj")).toBe("/proj/.project/docs");
  });
});

it("shows assets under their own names", () => {
  expect(assetDisplayName("_assets/a.png")).toBe("a.png");
  expect(assetDisplayName("other/b.png")).toBe("other/b.png");
});
