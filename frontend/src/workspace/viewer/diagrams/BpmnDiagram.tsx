import { Minus, Plus, Scan } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { DiagramButton, DiagramControls } from "./DiagramControls";
import { CloseOverlayButton, FullscreenButton } from "./DiagramFrame";
import { DiagramError } from "./DiagramError";
import { FullscreenOverlay } from "./FullscreenOverlay";
import { showBpmn, type LoadedBpmnViewer } from "./bpmnViewer";
import { BPMN_MAX_ZOOM, BPMN_MIN_ZOOM, BUTTON_ZOOM_STEP, zoomWithin } from "./zoom";

/** A `bpmn` code block drawn by the BPMN viewer; a broken one shows its error and its XML. */
export function BpmnDiagram({ xml }: { xml: string }) {
  const [fullscreen, setFullscreen] = useState(false);
  return (
    <>
      <BpmnCanvasView key={xml} xml={xml} corner={<FullscreenButton onClick={() => setFullscreen(true)} />} />
      {fullscreen && (
        <FullscreenOverlay onClose={() => setFullscreen(false)}>
          <BpmnCanvasView key={xml} xml={xml} fill corner={<CloseOverlayButton onClick={() => setFullscreen(false)} />} />
        </FullscreenOverlay>
      )}
    </>
  );
}

// Keyed by the XML: a changed block starts a fresh viewer, also after an error box replaced it.
function BpmnCanvasView({ xml, fill = false, corner }: { xml: string; fill?: boolean; corner: ReactNode }) {
  const container = useRef<HTMLDivElement>(null);
  const viewer = useRef<LoadedBpmnViewer | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [ready, setReady] = useState(false);
  const [zoomLevel, setZoomLevel] = useState(1);

  useEffect(() => {
    const element = container.current;
    if (!element) return;
    let current = true;
    setError(null);
    setReady(false);
    showBpmn(element, xml).then(
      (shown) => {
        if (!current) {
          shown.destroy();
          return;
        }
        viewer.current = shown;
        setZoomLevel(shown.canvas.zoom());
        setReady(true);
      },
      (failure: unknown) => {
        if (current) setError(failure instanceof Error ? failure.message : String(failure));
      },
    );
    return () => {
      current = false;
      viewer.current?.destroy();
      viewer.current = null;
    };
  }, [xml]);

  const zoom = (factor: number) => {
    const canvas = viewer.current?.canvas;
    if (canvas) setZoomLevel(canvas.zoom(zoomWithin(BPMN_MIN_ZOOM, BPMN_MAX_ZOOM, canvas.zoom(), factor)));
  };
  const fit = () => {
    const canvas = viewer.current?.canvas;
    if (canvas) setZoomLevel(canvas.zoom("fit-viewport", "auto"));
  };

  if (error !== null) return <DiagramError prefix="Failed to render BPMN diagram: " message={error} source={xml} />;
  return (
    <div
      data-testid="bpmn-diagram"
      data-ready={ready ? "true" : "false"}
      data-zoom={zoomLevel}
      className={`relative overflow-hidden rounded-lg border border-zinc-200 bg-white dark:border-zinc-800 ${fill ? "h-full" : "my-4 h-[480px]"}`}
    >
      <DiagramControls>
        <DiagramButton label="Zoom out" onClick={() => zoom(1 / BUTTON_ZOOM_STEP)}>
          <Minus size={14} aria-hidden />
        </DiagramButton>
        <DiagramButton label="Zoom in" onClick={() => zoom(BUTTON_ZOOM_STEP)}>
          <Plus size={14} aria-hidden />
        </DiagramButton>
        <DiagramButton label="Fit" onClick={fit}>
          <Scan size={14} aria-hidden />
        </DiagramButton>
        {corner}
      </DiagramControls>
      <div ref={container} className="h-full w-full" />
    </div>
  );
}
