import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import path from "node:path";
import tseslint from "typescript-eslint";
import { importBoundaries } from "./tools/importBoundaries.js";

export default tseslint.config(
  { ignores: ["dist/", "node_modules/", "packages/*/dist/"] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ["**/*.{ts,tsx}"],
    rules: {
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  {
    // The rules of hooks and their dependency lists. The plugin's React Compiler checks (refs
    // read while rendering, state set in an effect) are not on: this code is not written for the
    // compiler. A dependency list is an error here so that make test fails on it.
    files: ["src/**/*.{ts,tsx}", "packages/*/src/**/*.{ts,tsx}"],
    plugins: { "react-hooks": reactHooks },
    rules: { "react-hooks/rules-of-hooks": "error", "react-hooks/exhaustive-deps": "error" },
  },
  {
    files: ["src/**/*.{ts,tsx}"],
    plugins: { local: { rules: { "import-boundaries": importBoundaries } } },
    rules: { "local/import-boundaries": ["error", { root: path.join(import.meta.dirname, "src") }] },
  },
);
