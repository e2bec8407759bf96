// What a window loads before the UI can start — the entry script, every script it imports
// statically and their stylesheets — measured as the program stores it (Brotli at its highest
// quality). Diagrams and other heavy parts must stay behind on-demand imports; this check keeps
// them there.
import { brotliCompressSync, constants } from "node:zlib";
import type { Plugin } from "vite";

export const STARTUP_BUDGET_BYTES = 600_000;

/** The parts of a bundle entry that the budget looks at. */
export interface BundleFile {
  type: "chunk" | "asset";
  fileName: string;
  isEntry?: boolean;
  imports?: string[];
  importedCss?: string[];
  content: string | Uint8Array;
}

/** The files loaded at start: every entry chunk, its static imports, transitively, and their CSS. */
export function startupFiles(files: ReadonlyMap<string, BundleFile>): string[] {
  const seen = new Set<string>();
  const visit = (name: string) => {
    const file = files.get(name);
    if (!file || seen.has(name)) return;
    seen.add(name);
    for (const css of file.importedCss ?? []) seen.add(css);
    for (const next of file.imports ?? []) visit(next);
  };
  for (const file of files.values()) if (file.type === "chunk" && file.isEntry) visit(file.fileName);
  return [...seen].filter((name) => files.has(name)).sort();
}

export function brotliSize(content: string | Uint8Array): number {
  return brotliCompressSync(typeof content === "string" ? Buffer.from(content) : content, {
    params: { [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY },
  }).length;
}

const grouped = (n: number) => n.toLocaleString("en-US");

/** Prints the start-up size on every build and fails the build above the budget. */
export function startupBudget(budget = STARTUP_BUDGET_BYTES): Plugin {
  return {
    name: "verdalune-startup-budget",
    apply: "build",
    generateBundle(_options, bundle) {
      const files = new Map<string, BundleFile>();
      for (const item of Object.values(bundle)) {
        if (item.type === "chunk") {
          files.set(item.fileName, {
            type: "chunk",
            fileName: item.fileName,
            isEntry: item.isEntry,
            imports: item.imports,
            importedCss: [...(item.viteMetadata?.importedCss ?? [])],
            content: item.code,
          });
        } else {
          files.set(item.fileName, { type: "asset", fileName: item.fileName, content: item.source });
        }
      }
      const sizes = startupFiles(files).map((name) => ({ name, bytes: brotliSize(files.get(name)!.content) }));
      const total = sizes.reduce((sum, s) => sum + s.bytes, 0);
      const parts = sizes.map((s) => `${s.name} ${grouped(s.bytes)}`).join(" + ");
      const line = `start-up size: ${grouped(total)} bytes Brotli of ${grouped(budget)} allowed (${parts})`;
      if (total > budget) {
        this.error(
          `${line}\nThe UI loaded at start is ${grouped(total - budget)} bytes over its budget. ` +
            "Load heavy modules on demand (import()) instead of importing them statically.",
        );
      }
      this.info(line);
    },
  };
}
