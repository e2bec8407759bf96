import { NodeViewWrapper, type NodeViewProps } from "@tiptap/react";
import { LayoutTemplate } from "lucide-react";

/**
 * The sketch block as the rich editor shows it: its source, read-only. The visual sketch
 * editor takes this place once the sketch elements can be hosted in pages.
 */
export function FendraBlockView({ node, selected }: NodeViewProps) {
  const name = node.attrs.name as string | null;
  return (
    <NodeViewWrapper
      className={`fendra-block not-prose my-4 rounded-lg border bg-zinc-50 p-3 dark:bg-zinc-900/60 ${
        selected ? "border-sky-500" : "border-zinc-200 dark:border-zinc-800"
      }`}
      contentEditable={false}
    >
      <div className="mb-1.5 flex items-center gap-1.5 text-xs font-medium text-zinc-500 dark:text-zinc-400">
        <LayoutTemplate size={13} aria-hidden />
        {name ? `Wireframe · ${name}` : "Wireframe"}
      </div>
      <pre className="m-0 overflow-x-auto font-mono text-xs whitespace-pre text-zinc-800 dark:text-zinc-200">
        {String(node.attrs.code ?? "")}
      </pre>
    </NodeViewWrapper>
  );
}
