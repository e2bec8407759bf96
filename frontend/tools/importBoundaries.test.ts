import { Linter } from "eslint";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import tseslint from "typescript-eslint";
import { describe, expect, it } from "vitest";
import { boundaryViolation, importBoundaries } from "./importBoundaries.js";

const src = resolve(dirname(fileURLToPath(import.meta.url)), "../src");
const at = (file: string) => join(src, file);

describe("the folders' import boundaries", () => {
  // [importing file, import, allowed]
  const cases: [string, string, boolean][] = [
    ["main.tsx", "./app/App", true],
    ["app/AppShell.tsx", "../start/ProjectPicker", true],
    ["app/lazyWorkspace.ts", "../workspace/ProjectWorkspace", true],
    ["workspace/ProjectWorkspace.tsx", "../app/AppShell", false],
    ["start/ProjectPicker.tsx", "../app/route", false],
    ["shell/menuEvents.ts", "../app/AppShell", false],
    ["shell/dragRegion.ts", "../start/messages", false],
    ["ui/Toast.tsx", "../workspace/store", false],
    ["start/ProjectPicker.tsx", "../workspace/pageText", false],
    ["updater/UpdaterScreen.tsx", "../shell/dragRegion", true],
    ["workspace/MiddleColumn.tsx", "../shell/afterFrames", true],
    // a feature from outside: its index only
    ["workspace/MiddleColumn.tsx", "./git", true],
    ["workspace/MiddleColumn.tsx", "./git/index", true],
    ["workspace/MiddleColumn.tsx", "./git/MergeBanner", false],
    ["workspace/tree/DocTreeNode.tsx", "../git/fileStatusBadge", false],
    ["workspace/store/gitSync.ts", "../git", true],
    ["workspace/viewer/render/pageRendering.ts", "../../editor/rich/conflictBlock", false],
    ["test/storeHarness.ts", "../workspace/store/projectStore", false],
    ["test/storeHarness.ts", "../workspace/store", true],
    // inside a feature, its parts reach each other freely
    ["workspace/editor/rich/RichEditor.tsx", "./sourceKeeping", true],
    ["workspace/editor/rich/RichEditor.tsx", "../markdown/lineSeparator", true],
    ["workspace/viewer/render/pageRendering.ts", "../DocViewer", true],
    // a feature does not import the workspace's top files
    ["workspace/store/projectStore.ts", "../lazyViews", false],
    ["workspace/store/projectStore.ts", "../pageText", true],
    // packages and shelves
    ["workspace/git/GitStatusBar.tsx", "react", true],
    ["workspace/git/GitStatusBar.tsx", "../../native/commands", true],
  ];
  it.each(cases)("%s imports %s: %s", (file, specifier, allowed) => {
    expect(boundaryViolation(src, at(file), specifier) === null).toBe(allowed);
  });

  it("checks static imports, re-exports and on-demand imports alike", () => {
    const linter = new Linter({ configType: "flat" });
    const code = [
      'import { MergeBanner } from "./git/MergeBanner";',
      'export { DocTree } from "./tree/DocTree";',
      'export * from "./store/derived";',
      'const viewer = () => import("./viewer/DocViewer");',
      'import { GitStatusBar } from "./git";',
    ].join("\n");
    const messages = linter.verify(
      code,
      [
        {
          files: ["**/*.ts"],
          languageOptions: { parser: tseslint.parser as Linter.Parser },
          plugins: { local: { rules: { "import-boundaries": importBoundaries } } },
          rules: { "local/import-boundaries": ["error", { root: src }] },
        },
      ],
      at("workspace/example.ts"),
    );
    expect(messages.map((message) => message.line)).toEqual([1, 2, 3, 4]);
  });
});
