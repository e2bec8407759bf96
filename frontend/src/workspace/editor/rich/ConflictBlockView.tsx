import { NodeViewWrapper, type NodeViewProps } from "@tiptap/react";
import { Pencil } from "lucide-react";
import { useState } from "react";
import {
  CONFLICT_FRAME,
  ConflictHead,
  conflictButton as button,
  SIDE_NAME,
  SidePane,
  type Side,
} from "../../../ui/ConflictSides";
import { replaceConflictBlock, type KeptText } from "./settleConflictBlock";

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
    <NodeViewWrapper className={CONFLICT_FRAME} contentEditable={false} data-conflict-view="">
      <ConflictHead />
      {editing === null ? (
        <>
          <div className="grid grid-cols-2 gap-3">
            <SidePane side="ours" text={ours}>
              <KeepButton side="ours" onKeep={() => replaceWith("ours")} />
            </SidePane>
            <SidePane side="theirs" text={theirs}>
              <KeepButton side="theirs" onKeep={() => replaceWith("theirs")} />
            </SidePane>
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

function KeepButton({ side, onKeep }: { side: Side; onKeep: () => void }) {
  return (
    <button type="button" className={`${button} w-full`} onClick={onKeep}>
      {side === "ours" ? "Keep mine" : "Keep cloud"}
    </button>
  );
}
