// The rich editor writes underlined text as <u>…</u>. Raw HTML is otherwise shown as text, so the
// reading view would show those tags; this turns exactly that pair, on one level of one
// paragraph, into an underline and leaves every other tag as text.
import type { Nodes, Parent, PhrasingContent, Root } from "mdast";

const isTag = (node: Nodes, tag: string) => node.type === "html" && node.value.toLowerCase() === tag;

function underlineIn(parent: Parent): void {
  const children = parent.children as Nodes[];
  for (let i = 0; i < children.length; i++) {
    const child = children[i];
    if ("children" in child) underlineIn(child);
    if (!isTag(child, "<u>")) continue;
    const close = children.findIndex((node, j) => j > i && isTag(node, "</u>"));
    if (close === -1) continue;
    const inner = children.slice(i + 1, close) as PhrasingContent[];
    const underline = { type: "underline", data: { hName: "u" }, children: inner } as unknown as Nodes;
    children.splice(i, close - i + 1, underline);
  }
}

export function remarkUnderline() {
  return (tree: Root) => underlineIn(tree);
}
