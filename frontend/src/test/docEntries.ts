import type { DocEntry } from "../native/types";

/** A page list as the native side lists it, from page paths in tree order. */
export function pages(...paths: string[]): DocEntry[] {
  return paths.map((rel_path) => {
    const id = rel_path.replace(/\.md$/, "");
    const slash = id.lastIndexOf("/");
    return {
      id,
      rel_path,
      title: id.slice(slash + 1),
      icon: null,
      depth: id.split("/").length - 1,
      parent_id: slash < 0 ? null : id.slice(0, slash),
      is_dir: false,
    };
  });
}
