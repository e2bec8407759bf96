// Components a page imports from other pages of its project. One resolver per project root keeps
// the texts it read until the workspace clears it on "docs:changed".
//
// An imported page contributes its sketch fence bodies (never the whole page: its own fences
// would end a wrapper at once), after what it imports itself, so definitions come before their
// use. A page met again on the way (a cycle, or two roads to one page) is read only once.
import { read_doc } from "../../native/commands";
import { errorText } from "../../shared/errorText";
import { readSketchImports, splitFrontMatterLines } from "./importDeclaration";
import { collectSketchFences, wrapInSketchFence } from "./sketchFences";

export interface SketchImportResult {
  importsSource: string;
  importedPaths: string[];
  warnings: string[];
}

export interface SketchImportResolver {
  readonly projectRoot: string;
  resolveForDoc(request: { docRelPath: string; source: string }): Promise<SketchImportResult>;
  invalidate(path: string): void;
  clearCache(): void;
}

export type ReadPage = (projectRoot: string, relPath: string) => Promise<string>;

const GLOB = /[*?[{]/;

/** Backslashes to "/", empty and "." segments dropped, ".." applied; "/" marks an absolute path. */
export function normalizeImportPath(path: string): string {
  const parts = path.replace(/\\/g, "/").split("/");
  const absolute = parts[0] === "";
  const out: string[] = [];
  for (const part of parts) {
    if (part === "" || part === ".") continue;
    if (part === "..") out.pop();
    else out.push(part);
  }
  const joined = out.join("/");
  if (absolute) return "/" + joined;
  return joined === "" ? "/" : joined;
}

function folderOf(path: string): string {
  const cut = path.lastIndexOf("/");
  return cut <= 0 ? "/" : path.slice(0, cut);
}

export function createSketchImportResolver(projectRoot: string, readPage: ReadPage = read_doc): SketchImportResolver {
  const cache = new Map<string, string>();
  const root = normalizeImportPath(projectRoot);

  async function readTarget(target: string): Promise<string> {
    const cached = cache.get(target);
    if (cached !== undefined) return cached;
    const inside = target === root || target.startsWith(root === "/" ? "/" : root + "/");
    if (!inside) throw new Error(`fendraImports: refusing to read "${target}" outside project root "${root}"`);
    const rel = target === root ? "" : target.slice(root === "/" ? 1 : root.length + 1);
    const text = await readPage(projectRoot, rel);
    cache.set(target, text);
    return text;
  }

  async function collect(
    pagePath: string,
    source: string,
    seen: Set<string>,
    out: SketchImportResult & { sources: string[] },
  ): Promise<void> {
    for (const path of readSketchImports(source)) {
      if (GLOB.test(path)) {
        out.warnings.push(`Skipping glob "${path}" in fendra.import — v1 supports relative paths only.`);
        continue;
      }
      const target = normalizeImportPath(path.startsWith("/") ? path : `${folderOf(pagePath)}/${path}`);
      if (seen.has(target)) {
        out.warnings.push(`Skipping fendra.import "${path}" (${target}): it is already imported on this road (an import cycle).`);
        continue;
      }
      seen.add(target);
      let text: string;
      try {
        text = await readTarget(target);
      } catch (error) {
        out.warnings.push(`Failed to read fendra.import "${path}" (${target}): ${errorText(error)}`);
        continue;
      }
      await collect(target, text, seen, out);
      out.importedPaths.push(target);
      const { body } = splitFrontMatterLines(text);
      for (const fence of collectSketchFences(body)) out.sources.push(wrapInSketchFence(fence.body));
    }
  }

  return {
    projectRoot,
    async resolveForDoc({ docRelPath, source }) {
      const pagePath = normalizeImportPath(`${root}/${docRelPath}`);
      const out = { importsSource: "", importedPaths: [] as string[], warnings: [] as string[], sources: [] as string[] };
      await collect(pagePath, source, new Set([pagePath]), out);
      return { importsSource: out.sources.join("\n\n"), importedPaths: out.importedPaths, warnings: out.warnings };
    },
    invalidate(path) {
      cache.delete(normalizeImportPath(path));
    },
    clearCache() {
      cache.clear();
    },
  };
}
