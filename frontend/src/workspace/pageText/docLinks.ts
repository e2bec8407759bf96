// How a link or image target inside a page is read: a place on the same page, an address outside
// the docs, or a page or file of the tree, as a docs-relative path.

export type DocLink =
  | { kind: "anchor"; value: string }
  | { kind: "external"; value: string }
  /**
   * `path` and `fragment` are decoded (a file name with a blank, "%20" in the address, is "a b.md"
   * here); `value` is the path with "#" and the fragment when there is one.
   */
  | { kind: "in-tree"; value: string; path: string; fragment: string };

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

/**
 * An address part as the text it stands for: every run of percent escapes that spells UTF-8 is
 * decoded, anything else ("100%.md", a lone "%zz") stays as written. Applied once, to the target
 * as the page writes it or as the renderer hands it over (which escapes blanks and accents but
 * keeps escapes already there), so both give the same path.
 */
export function decodeAddressPart(part: string): string {
  if (!part.includes("%")) return part;
  try {
    return decodeURIComponent(part);
  } catch {
    return part.replace(/(?:%[0-9A-Fa-f]{2})+/g, (run) => {
      try {
        return decodeURIComponent(run);
      } catch {
        return run;
      }
    });
  }
}

export function resolveDocLink(currentPath: string, target: string): DocLink {
  if (target === "") return { kind: "anchor", value: "" };
  if (target.startsWith("#")) return { kind: "anchor", value: target };
  if (SCHEME.test(target)) return { kind: "external", value: target };
  const [pathPart, rawFragment = ""] = target.split("#");
  const fromRoot = pathPart.startsWith("/");
  const base = fromRoot ? "" : docFolderOf(currentPath);
  const path = normalizeDocPath(base + decodeAddressPart(fromRoot ? pathPart.slice(1) : pathPart));
  const fragment = decodeAddressPart(rawFragment);
  return { kind: "in-tree", value: fragment ? `${path}#${fragment}` : path, path, fragment };
}
