// Docs-relative paths become local paths with the project root's own separator, and local files
// reach the web view through the asset address.
import { bridge } from "../../native/bridge";

function separatorOf(root: string): "\\" | "/" {
  return root.includes("\\") && !root.includes("/") ? "\\" : "/";
}

/** The project's docs folder: `<root>/.project/docs`. */
export function docsFolderPath(root: string): string {
  const sep = separatorOf(root);
  return [root, ".project", "docs"].join(sep);
}

export function docFilePath(root: string, relPath: string): string {
  const sep = separatorOf(root);
  return [root, ".project", "docs", relPath].join(sep).replaceAll("/", sep);
}

/** The address the web view loads a local file from. */
export function assetAddress(absolutePath: string): string {
  return bridge().convertFileSrc(absolutePath);
}

/** The address of a docs-relative file such as "_assets/a.png". */
export function docAssetAddress(root: string, relPath: string): string {
  return assetAddress(docFilePath(root, relPath));
}

/** An asset's name as lists show it: "_assets/a.png" → "a.png". */
export function assetDisplayName(relPath: string): string {
  return relPath.startsWith("_assets/") ? relPath.slice("_assets/".length) : relPath;
}
