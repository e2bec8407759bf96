// What a link or an image of a page points at, by the page-text rules for links.
import { assetAddress, docFilePath, resolveDocLink } from "../pageText";

export type LinkTarget =
  | { kind: "none" }
  | { kind: "anchor"; href: string }
  | { kind: "external"; href: string }
  /** Another page (or this one): selected in the workspace, then scrolled to the fragment. */
  | { kind: "page"; href: string; path: string; fragment: string }
  /** A file in the docs tree that is not a page: handed to the desktop. */
  | { kind: "file"; href: string; path: string };

export function linkTarget(pagePath: string, address: string | undefined): LinkTarget {
  if (!address) return { kind: "none" };
  const link = resolveDocLink(pagePath, address);
  if (link.kind === "anchor") return { kind: "anchor", href: link.value };
  if (link.kind === "external") return { kind: "external", href: link.value };
  const { path, fragment } = link;
  const href = "#" + path;
  return /\.md$/i.test(path) ? { kind: "page", href, path, fragment } : { kind: "file", href, path };
}

/** The address an image is loaded from: local files through the asset scheme. */
export function imageSource(projectRoot: string, pagePath: string, address: string | undefined): string | undefined {
  if (!address) return undefined;
  if (/^[a-z][a-z0-9+.-]*:/i.test(address)) return address;
  const link = resolveDocLink(pagePath, address);
  if (link.kind !== "in-tree") return address;
  // The path is decoded; the asset address escapes it once, for the web view.
  return assetAddress(docFilePath(projectRoot, link.path));
}
