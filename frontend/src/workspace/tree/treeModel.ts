// The page list as a tree, and the arithmetic of dropping a dragged page onto a row. Both work
// on the list exactly as `list_docs` ordered it.
import type { DocEntry } from "../../native/types";

export interface TreeNode {
  entry: DocEntry;
  children: TreeNode[];
}

/** One pass over the list; an entry whose parent is not listed stands at the top level. */
export function buildTree(docs: readonly DocEntry[]): TreeNode[] {
  const nodes = new Map<string, TreeNode>();
  for (const entry of docs) nodes.set(entry.id, { entry, children: [] });
  const top: TreeNode[] = [];
  for (const entry of docs) {
    const node = nodes.get(entry.id)!;
    const parent = entry.parent_id === null ? undefined : nodes.get(entry.parent_id);
    if (parent && parent !== node) parent.children.push(node);
    else top.push(node);
  }
  return top;
}

/** The path the native side takes for an entry as a parent: a folder, or a page's child folder. */
export function parentPathOf(entry: Pick<DocEntry, "rel_path" | "is_dir">): string {
  if (entry.is_dir) return entry.rel_path.replace(/\/+$/, "");
  return entry.rel_path.endsWith(".md") ? entry.rel_path.slice(0, -3) : entry.rel_path;
}

function firstCodeIn(node: TreeNode, statusMap: ReadonlyMap<string, string>): string | undefined {
  const own = node.entry.is_dir ? undefined : statusMap.get(node.entry.rel_path);
  if (own !== undefined) return own;
  for (const child of node.children) {
    const found = firstCodeIn(child, statusMap);
    if (found !== undefined) return found;
  }
  return undefined;
}

/** A page's own status, or for a folder the first status found below it, depth first. */
export function statusOfNode(node: TreeNode, statusMap: ReadonlyMap<string, string>): string | undefined {
  return node.entry.is_dir ? firstCodeIn(node, statusMap) : statusMap.get(node.entry.rel_path);
}

export interface VisibleRow {
  node: TreeNode;
  expanded: boolean;
  /** The first status code of the row: its own for a page, the subtree's for a folder. */
  status: string | undefined;
}

/** The rows on screen, in order: every node whose ancestors are all expanded. */
export function visibleRows(tree: readonly TreeNode[], collapsed: ReadonlySet<string>, statusMap: ReadonlyMap<string, string>): VisibleRow[] {
  const rows: VisibleRow[] = [];
  const walk = (nodes: readonly TreeNode[]) => {
    for (const node of nodes) {
      const expanded = !collapsed.has(node.entry.id);
      rows.push({ node, expanded, status: statusOfNode(node, statusMap) });
      if (expanded) walk(node.children);
    }
  };
  walk(tree);
  return rows;
}

export type DropZone = "above" | "into" | "below";

export function dropZoneAt(offsetY: number, height: number, target: Pick<DocEntry, "is_dir">): DropZone {
  if (target.is_dir) return "into";
  if (offsetY < height * 0.25) return "above";
  if (offsetY > height * 0.75) return "below";
  return "into";
}

export interface DropTarget {
  entry: DocEntry;
  zone: DropZone;
}

/**
 * Where a dragged page would land with the pointer `y` pixels below the top of the first row: the
 * row under the pointer and the zone of that row it is in. Null below the last row and on the
 * dragged page or a page below it. The drop indicator and the drop both come from here, so a drop
 * lands where the line shows.
 */
export function dropTargetAt(
  rows: readonly VisibleRow[],
  rowHeight: number,
  y: number,
  docs: readonly DocEntry[],
  draggedId: string,
): DropTarget | null {
  const index = Math.floor(y / rowHeight);
  if (y < 0 || index >= rows.length) return null;
  const entry = rows[index].node.entry;
  if (isSelfOrDescendant(docs, draggedId, entry)) return null;
  return { entry, zone: dropZoneAt(y - index * rowHeight, rowHeight, entry) };
}

/** Whether `target` is the dragged entry itself or lies below it. */
export function isSelfOrDescendant(docs: readonly DocEntry[], draggedId: string, target: DocEntry): boolean {
  const byId = new Map(docs.map((entry) => [entry.id, entry]));
  const seen = new Set<string>();
  for (let at: DocEntry | undefined = target; at && !seen.has(at.id); at = at.parent_id === null ? undefined : byId.get(at.parent_id)) {
    if (at.id === draggedId) return true;
    seen.add(at.id);
  }
  return false;
}

export interface DropPlan {
  destParentRel: string;
  destPosition: number;
}

/** Where a page dropped onto `target` in `zone` goes; null for a drop that moves nothing. */
export function planDrop(docs: readonly DocEntry[], dragged: DocEntry, target: DocEntry, zone: DropZone): DropPlan | null {
  if (dragged.is_dir || isSelfOrDescendant(docs, dragged.id, target)) return null;
  if (zone === "into") {
    const destPosition = docs.filter((entry) => entry.parent_id === target.id && !entry.is_dir).length;
    return { destParentRel: parentPathOf(target), destPosition };
  }
  const siblings = docs.filter((entry) => !entry.is_dir && entry.parent_id === target.parent_id);
  let position = siblings.findIndex((entry) => entry.id === target.id) + (zone === "below" ? 1 : 0);
  const draggedIndex = siblings.findIndex((entry) => entry.id === dragged.id);
  if (draggedIndex >= 0 && draggedIndex < position) position -= 1;
  const parent = target.parent_id === null ? undefined : docs.find((entry) => entry.id === target.parent_id);
  return { destParentRel: parent ? parentPathOf(parent) : "", destPosition: Math.max(0, position) };
}
