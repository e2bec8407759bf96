// What a sketch block shows inside the rich editor: the sketch drawn read-only, or its visual
// editor while the user edits it. Loaded with the sketch elements, on demand.
import { FendraEditor, SketchView } from "fendra/react";
import { useEffect, useRef, useState } from "react";
import { loadSketchElements } from "../../../sketch/loadSketchElements";
import { attrsFromEditorText, editorTextOf, sameSketchText, type SketchBlockAttrs } from "./sketchBlockText";

const EDIT_WIDTH = 720;
const EDIT_HEIGHT = 420;
/**
 * The editing area takes the column's width up to its own and keeps its shape; the sketch is
 * scaled down until all of it shows, so nothing is cut off at the column's edge.
 */
const EDIT_AREA = { display: "block", width: "100%", maxWidth: EDIT_WIDTH, aspectRatio: `${EDIT_WIDTH} / ${EDIT_HEIGHT}`, minWidth: 0, minHeight: 0 } as const;

interface Props {
  attrs: SketchBlockAttrs;
  editing: boolean;
  editorId: string;
  onStartEditing: () => void;
  onChange: (attrs: SketchBlockAttrs) => void;
}

export default function SketchBlockSurface({ attrs, editing, editorId, onStartEditing, onChange }: Props) {
  // Loading the module reports the active editor to the workspace's rail.
  useEffect(() => void loadSketchElements().catch(() => {}), []);
  if (!editing) {
    return (
      <div onDoubleClick={onStartEditing} className="fendra-block-preview">
        <SketchView code={attrs.code} page={attrs.name ?? undefined} fit="content" />
      </div>
    );
  }
  return <BlockEditor attrs={attrs} editorId={editorId} onChange={onChange} />;
}

function BlockEditor({ attrs, editorId, onChange }: Omit<Props, "editing" | "onStartEditing">) {
  // The editor keeps its own undo history: its own changes never come back to it as a new text
  // (which would replace its document); only a change from elsewhere does.
  const [code, setCode] = useState(() => editorTextOf(attrs));
  const emitted = useRef(code);
  const focused = useRef(false);
  const text = editorTextOf(attrs);
  useEffect(() => {
    if (!sameSketchText(text, emitted.current)) {
      emitted.current = text;
      setCode(text);
    }
  }, [text]);

  return (
    <FendraEditor
      id={editorId}
      code={code}
      width={EDIT_WIDTH}
      height={EDIT_HEIGHT}
      fit="content"
      style={EDIT_AREA}
      palette
      inspector={false}
      components={false}
      innerRef={(element) => {
        // Keys reach the sketch from the start: Ctrl+K, Delete and the arrows act on it at once.
        if (element && !focused.current) {
          focused.current = true;
          element.canvas.focus({ preventScroll: true });
        }
      }}
      onChange={(next) => {
        if (sameSketchText(next, emitted.current)) return;
        emitted.current = next;
        onChange(attrsFromEditorText(next));
      }}
    />
  );
}
