import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { setBridgeForTests } from "../../../native/bridge";
import { createFakeBridge } from "../../../test/fakeBridge";
import { pageContext, relativeToPage } from "./pagePaths";

beforeAll(() => setBridgeForTests(createFakeBridge("project-1")));
afterAll(() => setBridgeForTests(undefined));

describe("paths as a page writes them", () => {
  it.each([
    ["index.md", "_assets/a.png", "_assets/a.png"],
    ["guide/setup.md", "_assets/a.png", "../_assets/a.png"],
    ["guide/deep/x.md", "guide/other.md", "../other.md"],
    ["guide/setup.md", "guide/other.md", "other.md"],
    ["guide/setup.md", "index.md", "../index.md"],
    ["a/b.md", "a/b/c.md", "b/c.md"],
  ])("from %s, %s is %s", (page, target, written) => {
    expect(relativeToPage(page, target)).toBe(written);
  });

  it.each([
    ["a root with slashes", "/home/me/p"],
    ["a root with backslashes", "C:\\Users\\me\\p"],
  ])("shows an image from its file and writes it back docs-relative, for %s", (_what, root) => {
    const page = pageContext(root, "guide/setup.md");
    const address = page.imageAddress("../_assets/my%20shot.png")!;
    const sep = root.includes("\\") ? "\\" : "/";
    expect(decodeURIComponent(address.replace("asset://localhost/", ""))).toBe(
      [root, ".project", "docs", "_assets", "my shot.png"].join(sep),
    );
    expect(page.writtenSource(address)).toBe("../_assets/my shot.png");
    expect(page.writtenSource(address.replace("asset://localhost/", "http://asset.localhost/"))).toBe("../_assets/my shot.png");
    expect(page.imageAddress("https://example.com/a.png")).toBeNull();
    expect(page.imageAddress("//cdn.example.com/a.png")).toBeNull();
    expect(page.writtenSource("asset://localhost/%2Fsomewhere%2Felse.png")).toBeNull();
    expect(page.writtenSource("asset://localhost/%E0%A4%A")).toBeNull();
  });
});
