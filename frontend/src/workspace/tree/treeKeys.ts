// What a key pressed on a row of the tree does, after the tree pattern its role announces: Up and
// Down walk the visible rows, Right opens a row or steps into it, Left closes it or steps out to
// its parent, Home and End jump to the ends, Enter opens, Delete asks to delete, and the menu key
// (or Shift+F10) opens the row's menu.
import type { DocEntry } from "../../native/types";
import type { VisibleRow } from "./treeModel";

export type TreeKeyAction =
  | { kind: "focus"; id: string }
  | { kind: "toggle"; id: string }
  | { kind: "open"; entry: DocEntry }
  | { kind: "delete"; entry: DocEntry }
  | { kind: "menu"; entry: DocEntry };

export interface TreeKey {
  key: string;
  shiftKey?: boolean;
  ctrlKey?: boolean;
  altKey?: boolean;
  metaKey?: boolean;
}

/** The action of `key` on the row `activeId`; null for a key the tree leaves alone. */
export function treeKeyAction(rows: readonly VisibleRow[], activeId: string, key: TreeKey): TreeKeyAction | null {
  const index = rows.findIndex((row) => row.node.entry.id === activeId);
  if (index < 0 || key.ctrlKey || key.altKey || key.metaKey) return null;
  const row = rows[index];
  const { entry } = row.node;
  const hasChildren = row.node.children.length > 0;
  const focus = (at: number): TreeKeyAction | null => {
    const target = rows[Math.max(0, Math.min(rows.length - 1, at))].node.entry.id;
    return target === activeId ? null : { kind: "focus", id: target };
  };
  if (key.key === "F10" && key.shiftKey) return { kind: "menu", entry };
  if (key.shiftKey) return null;
  switch (key.key) {
    case "ArrowDown":
      return focus(index + 1);
    case "ArrowUp":
      return focus(index - 1);
    case "Home":
      return focus(0);
    case "End":
      return focus(rows.length - 1);
    case "ArrowRight":
      if (!hasChildren) return null;
      return row.expanded ? { kind: "focus", id: row.node.children[0].entry.id } : { kind: "toggle", id: entry.id };
    case "ArrowLeft": {
      if (hasChildren && row.expanded) return { kind: "toggle", id: entry.id };
      const parent = rows.findIndex((other) => other.node.entry.id === entry.parent_id);
      return parent < 0 ? null : focus(parent);
    }
    case "Enter":
      return entry.is_dir ? { kind: "toggle", id: entry.id } : { kind: "open", entry };
    case "Delete":
      return { kind: "delete", entry };
    case "ContextMenu":
      return { kind: "menu", entry };
    default:
      return null;
  }
}
