import { NodeViewWrapper, type NodeViewProps } from "@tiptap/react";
import { Cloud, Laptop, Pencil, TriangleAlert } from "lucide-react";
import { useState } from "react";
import { replaceConflictBlock, type KeptText } from "./conflictBlock";

type Side = "ours" | "theirs";

const SIDE_NAME: Record<Side, string> = { ours: "Mine", theirs: "Cloud" };

const button =
  "rounded-md border border-zinc-300 bg-white px-2.5 py-1 text-xs font-medium text-zinc-700 hover:bg-zinc-100 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-200 dark:hover:bg-zinc-800";

/** Rows of the hand-merge box: the draft's lines and one more, between 3 and 12. */
export function draftRows(draft: string): number {
  return Math.min(12, Math.max(3, draft.split("\n").length + 1));
}

/** Both sides of one conflict region, with the ways to settle it. */
export function ConflictBlockView({ node, editor, getPos }: NodeViewProps) {
  const ours = String(node.attrs.ours ?? "");
  const theirs = String(node.attrs.theirs ?? "");
  const [editing, setEditing] = useState<Side | null>(null);
  const [draft, setDraft] = useState(ours);

  const replaceWith = (kept: KeptText) => {
    const pos = typeof getPos === "function" ? getPos() : undefined;
    if (typeof pos !== "number") return;
    replaceConflictBlock(editor, pos, kept);
  };
  const startEditing = (side: Side) => {
    setEditing(side);
    setDraft(side === "ours" ? ours : theirs);
  };

  return (
    <NodeViewWrapper
      className="conflict-block not-prose my-4 rounded-lg border-2 border-amber-400 bg-amber-50/60 p-3 text-sm dark:border-amber-500/70 dark:bg-amber-950/20"
      contentEditable={false}
      data-conflict-view=""
    >
      <div className="mb-2 flex items-center gap-1.5 font-medium text-amber-800 dark:text-amber-300">
        <TriangleAlert size={15} aria-hidden />
        Conflicting change
      </div>
      {editing === null ? (
        <>
          <div className="grid grid-cols-2 gap-3">
            <SidePane side="ours" text={ours} onKeep={() => replaceWith("ours")} />
            <SidePane side="theirs" text={theirs} onKeep={() => replaceWith("theirs")} />
          </div>
          <div className="mt-3 flex items-center gap-2">
            <span className="flex-1 text-xs text-zinc-600 dark:text-zinc-400">Pick one side, both, or merge by hand.</span>
            <button type="button" className={button} onClick={() => replaceWith("both")}>
              Keep both
            </button>
            <button
              type="button"
              className={`${button} inline-flex items-center gap-1`}
              onClick={() => startEditing("ours")}
            >
              <Pencil size={12} aria-hidden />
              Edit manually
            </button>
          </div>
        </>
      ) : (
        <div>
          <div className="mb-1.5 flex items-center gap-2 text-xs text-zinc-600 dark:text-zinc-400">
            <span className="flex-1">Editing (prefilled from {SIDE_NAME[editing]})</span>
            <button
              type="button"
              className={button}
              onClick={() => startEditing(editing === "ours" ? "theirs" : "ours")}
            >
              Use {SIDE_NAME[editing === "ours" ? "theirs" : "ours"]} as starting point
            </button>
          </div>
          <textarea
            className="w-full resize-y rounded-md border border-zinc-300 bg-white p-2 font-mono text-xs text-zinc-900 outline-none focus:border-amber-500 dark:border-zinc-700 dark:bg-zinc-900 dark:text-zinc-100"
            rows={draftRows(draft)}
            value={draft}
            onChange={(event) => setDraft(event.target.value)}
            aria-label="Merged text"
            spellCheck={false}
          />
          <div className="mt-2 flex justify-end gap-2">
            <button type="button" className={button} onClick={() => setEditing(null)}>
              Back
            </button>
            <button
              type="button"
              className="rounded-md bg-amber-600 px-2.5 py-1 text-xs font-medium text-white hover:bg-amber-700"
              onClick={() => replaceWith({ merged: draft })}
            >
              Use this
            </button>
          </div>
        </div>
      )}
    </NodeViewWrapper>
  );
}

function SidePane({ side, text, onKeep }: { side: Side; text: string; onKeep: () => void }) {
  const Icon = side === "ours" ? Laptop : Cloud;
  return (
    <div className="flex min-w-0 flex-col gap-1.5">
      <div className="flex items-center gap-1 text-xs font-medium text-zinc-700 dark:text-zinc-300">
        <Icon size={13} aria-hidden />
        {SIDE_NAME[side]}
      </div>
      <pre
        className="max-h-48 min-h-10 overflow-auto rounded-md border border-zinc-200 bg-white p-2 font-mono text-xs break-words whitespace-pre-wrap text-zinc-800 dark:border-zinc-800 dark:bg-zinc-900 dark:text-zinc-200"
        data-side={side}
      >
        {text === "" ? <span className="text-zinc-400 italic">(empty)</span> : text}
      </pre>
      <button type="button" className={`${button} w-full`} onClick={onKeep}>
        {side === "ours" ? "Keep mine" : "Keep cloud"}
      </button>
    </div>
  );
}
