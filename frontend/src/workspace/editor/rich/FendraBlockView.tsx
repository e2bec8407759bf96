// The sketch block's node view: a header with the block's name and Edit/Done, then the sketch,
// drawn or edited visually. The block is one atom of the document; nothing in it is text.
import { NodeViewWrapper, type NodeViewProps } from "@tiptap/react";
import { lazy, Suspense, useEffect, useState } from "react";
import { SKETCH_EDITING_ATTRIBUTE } from "./sketchBlockEvents";
import type { SketchBlockAttrs } from "./sketchBlockText";
import "./sketchBlock.css";

const SketchBlockSurface = lazy(() => import("./SketchBlockSurface"));

let blockViews = 0;

export function FendraBlockView({ node, updateAttributes }: NodeViewProps) {
  const [editorId] = useState(() => `fendra-edit-${++blockViews}`);
  const [editing, setEditing] = useState(false);
  const attrs: SketchBlockAttrs = { code: String(node.attrs.code ?? ""), name: (node.attrs.name as string | null) || null };

  useEffect(() => {
    if (!editing) return;
    // Escape ends visual editing wherever the focus is, before the rich editor sees it.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.preventDefault();
      event.stopPropagation();
      setEditing(false);
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [editing]);

  const onChange = (next: SketchBlockAttrs) => {
    const changed: Partial<SketchBlockAttrs> = {};
    if (next.code !== attrs.code) changed.code = next.code;
    if (next.name !== attrs.name) changed.name = next.name;
    if (Object.keys(changed).length > 0) updateAttributes(changed);
  };

  return (
    <NodeViewWrapper
      className="fendra-block not-prose my-4"
      contentEditable={false}
      data-drag-handle=""
      {...(editing ? { [SKETCH_EDITING_ATTRIBUTE]: "" } : {})}
    >
      <div className="flex items-center gap-2 pb-1 text-[11px] font-medium tracking-wide text-zinc-500 uppercase dark:text-zinc-400">
        <span>
          fendra
          {attrs.name ? ` · ${attrs.name}` : ""}
        </span>
        <button
          type="button"
          title={editing ? "Done (Esc)" : "Edit visually"}
          onClick={() => setEditing((e) => !e)}
          className="ml-auto rounded px-1.5 py-0.5 normal-case hover:bg-zinc-100 dark:hover:bg-zinc-800"
        >
          {editing ? "Done" : "Edit"}
        </button>
      </div>
      <Suspense fallback={<div className="h-24" aria-busy="true" />}>
        <SketchBlockSurface
          attrs={attrs}
          editing={editing}
          editorId={editorId}
          onStartEditing={() => setEditing(true)}
          onChange={onChange}
        />
      </Suspense>
    </NodeViewWrapper>
  );
}
