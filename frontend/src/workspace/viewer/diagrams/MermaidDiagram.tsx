import { useEffect, useId, useRef, useState } from "react";
import { useThemeMode } from "../../../theme/useThemeMode";
import { CloseOverlayButton, DiagramFrame, FullscreenButton } from "./DiagramFrame";
import { DiagramError } from "./DiagramError";
import { FullscreenOverlay } from "./FullscreenOverlay";
import { removeMermaidScratch, renderMermaidSvg } from "./mermaidRenderer";

type Drawing = { state: "rendering" } | { state: "drawn"; svg: string } | { state: "failed"; message: string };

/**
 * A `mermaid` code block drawn as a diagram; a broken one shows its error and its source. The
 * drawing follows the window's theme: a new theme draws it again, the old drawing staying in place
 * until the new one is ready, so nothing below it moves.
 */
export function MermaidDiagram({ source }: { source: string }) {
  const id = "mmd-" + useId().replace(/[^A-Za-z0-9_-]/g, "");
  const dark = useThemeMode().resolved === "dark";
  const [drawing, setDrawing] = useState<Drawing>({ state: "rendering" });
  const [fullscreen, setFullscreen] = useState(false);
  const drawnSource = useRef<string | null>(null);
  const renders = useRef(0);

  useEffect(() => {
    let current = true;
    let settled = false;
    if (drawnSource.current !== source) setDrawing({ state: "rendering" });
    drawnSource.current = source;
    // The renderer first removes every element of the id it draws under: a drawing of its own id
    // keeps the one on screen until it is replaced.
    const renderId = `${id}-${++renders.current}`;
    renderMermaidSvg(renderId, source, dark).then(
      (svg) => {
        settled = true;
        if (current) setDrawing({ state: "drawn", svg });
      },
      (error: unknown) => {
        settled = true;
        removeMermaidScratch(renderId);
        if (current) setDrawing({ state: "failed", message: error instanceof Error ? error.message : String(error) });
      },
    );
    return () => {
      current = false;
      if (!settled) removeMermaidScratch(renderId);
    };
  }, [id, source, dark]);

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
