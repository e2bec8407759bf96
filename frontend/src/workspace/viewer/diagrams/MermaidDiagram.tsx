import { useEffect, useId, useState } from "react";
import { CloseOverlayButton, DiagramFrame, FullscreenButton } from "./DiagramFrame";
import { DiagramError } from "./DiagramError";
import { FullscreenOverlay } from "./FullscreenOverlay";
import { removeMermaidScratch, renderMermaidSvg } from "./mermaidRenderer";

type Drawing = { state: "rendering" } | { state: "drawn"; svg: string } | { state: "failed"; message: string };

/** A `mermaid` code block drawn as a diagram; a broken one shows its error and its source. */
export function MermaidDiagram({ source }: { source: string }) {
  const id = "mmd-" + useId().replace(/[^A-Za-z0-9_-]/g, "");
  const [drawing, setDrawing] = useState<Drawing>({ state: "rendering" });
  const [fullscreen, setFullscreen] = useState(false);

  useEffect(() => {
    let current = true;
    setDrawing({ state: "rendering" });
    const dark = document.documentElement.classList.contains("dark");
    renderMermaidSvg(id, source, dark).then(
      (svg) => {
        if (current) setDrawing({ state: "drawn", svg });
      },
      (error: unknown) => {
        removeMermaidScratch(id);
        if (current) setDrawing({ state: "failed", message: error instanceof Error ? error.message : String(error) });
      },
    );
    return () => {
      current = false;
      removeMermaidScratch(id);
    };
  }, [id, source]);

  if (drawing.state === "rendering") return <div className="my-4 min-h-[120px]" data-testid="mermaid-pending" />;
  if (drawing.state === "failed")
    return <DiagramError prefix="Failed to render mermaid diagram: " message={drawing.message} source={source} />;
  return (
    <div className="my-4" data-testid="mermaid-diagram">
      <DiagramFrame svg={drawing.svg} corner={<FullscreenButton onClick={() => setFullscreen(true)} />} />
      {fullscreen && (
        <FullscreenOverlay onClose={() => setFullscreen(false)}>
          <DiagramFrame svg={drawing.svg} fill corner={<CloseOverlayButton onClick={() => setFullscreen(false)} />} />
        </FullscreenOverlay>
      )}
    </div>
  );
}
