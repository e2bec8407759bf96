// Paths as a page in the docs tree writes them. The editors write links and images relative to
// the page's own folder, the way the reading view (and any other Markdown reader) resolves them,
// so a page in a sub-folder points at "../_assets/a.png" and not at a missing "guide/_assets".
import { docAssetAddress, docFolderOf, docsFolderPath, resolveDocLink } from "../../pageText";
import type { PageContext } from "./pageContext";

/** `target` (docs-relative) as written in the page at `pagePath`. */
export function relativeToPage(pagePath: string, target: string): string {
  const from = docFolderOf(pagePath).split("/").filter(Boolean);
  const to = target.split("/");
  let common = 0;
  while (common < from.length && common < to.length - 1 && from[common] === to[common]) common++;
  return [...from.slice(common).map(() => ".."), ...to.slice(common)].join("/");
}

// The web view's asset addresses: the custom scheme, or http(s) with the framework's asset host.
const ASSET_ADDRESS = /^(?:asset:\/\/localhost\/|https?:\/\/asset\.localhost\/)(.*)$/i;

function decodedPath(encoded: string): string | null {
  try {
    return decodeURIComponent(encoded);
  } catch {
    return null; // not an address we wrote: it stays as it is
  }
}

export function pageContext(projectRoot: string, pagePath: string): PageContext {
  const docsFolder = docsFolderPath(projectRoot);
  const separator = projectRoot.includes("\\") && !projectRoot.includes("/") ? "\\" : "/";
  const fromDocsPath = (docsPath: string) => relativeToPage(pagePath, docsPath);
  return {
    imageAddress(src) {
      if (/^[A-Za-z][A-Za-z0-9+.-]*:/.test(src) || src.startsWith("//")) return null;
      const link = resolveDocLink(pagePath, src);
      // Its path is decoded already: decoding again would turn a written "%25" into "%".
      return link.kind === "in-tree" ? docAssetAddress(projectRoot, link.path) : null;
    },
    writtenSource(address) {
      const match = ASSET_ADDRESS.exec(address);
      const path = match ? decodedPath(match[1]) : null;
      if (path === null || !path.startsWith(docsFolder + separator)) return null;
      return fromDocsPath(path.slice(docsFolder.length + 1).split(separator).join("/"));
    },
    fromDocsPath,
  };
}
