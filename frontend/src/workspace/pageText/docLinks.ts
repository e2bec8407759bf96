// How a link or image target inside a page is read: a place on the same page, an address outside
// the docs, or a page or file of the tree, as a docs-relative path.

export type DocLink =
  | { kind: "anchor"; value: string }
  | { kind: "external"; value: string }
  | { kind: "in-tree"; value: string };

const SCHEME = /^[A-Za-z][A-Za-z0-9+.-]*:/;

/** "a/./b/../c" → "a/c"; a ".." at the top is dropped. */
export function normalizeDocPath(path: string): string {
  const parts: string[] = [];
  for (const part of path.split("/")) {
    if (part === "" || part === ".") continue;
    if (part === "..") parts.pop();
    else parts.push(part);
  }
  return parts.join("/");
}

/** The folder of a docs-relative path with its trailing "/", or "" at the top. */
export function docFolderOf(path: string): string {
  const slash = path.lastIndexOf("/");
  return slash < 0 ? "" : path.slice(0, slash + 1);
}

export function resolveDocLink(currentPath: string, target: string): DocLink {
  if (target === "") return { kind: "anchor", value: "" };
  if (target.startsWith("#")) return { kind: "anchor", value: target };
  if (SCHEME.test(target)) return { kind: "external", value: target };
  const [pathPart, fragment = ""] = target.split("#");
  const fromRoot = pathPart.startsWith("/");
  const base = fromRoot ? "" : docFolderOf(currentPath);
  const path = normalizeDocPath(base + (fromRoot ? pathPart.slice(1) : pathPart));
  return { kind: "in-tree", value: fragment ? `${path}#${fragment}` : path };
}
