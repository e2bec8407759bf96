import { describe, expect, it } from "vitest";
import { startupFiles, type BundleFile } from "./startupBudget";

const chunk = (fileName: string, extra: Partial<BundleFile> = {}): [string, BundleFile] => [
  fileName,
  { type: "chunk", fileName, content: "", ...extra },
];
const asset = (fileName: string): [string, BundleFile] => [fileName, { type: "asset", fileName, content: "" }];

describe("startupFiles", () => {
  it("counts the entry, its static imports and their stylesheets, never on-demand chunks", () => {
    const files = new Map([
      chunk("assets/index.js", { isEntry: true, imports: ["assets/vendor.js"], importedCss: ["assets/index.css"] }),
      chunk("assets/vendor.js", { imports: ["assets/shared.js", "assets/index.js"] }),
      chunk("assets/shared.js", { importedCss: ["assets/shared.css"] }),
      // reached only through import(): diagrams and their styles
      chunk("assets/mermaid.core.js", { imports: ["assets/shared.js"], importedCss: ["assets/mermaid.css"] }),
      asset("assets/index.css"),
      asset("assets/shared.css"),
      asset("assets/mermaid.css"),
      asset("assets/logo.png"),
    ]);
    expect(startupFiles(files)).toEqual([
      "assets/index.css",
      "assets/index.js",
      "assets/shared.css",
      "assets/shared.js",
      "assets/vendor.js",
    ]);
  });
});
