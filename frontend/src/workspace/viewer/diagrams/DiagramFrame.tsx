import { Maximize2, Minus, Plus, RotateCcw } from "lucide-react";
import { useEffect, useRef, useState, type PointerEvent, type ReactNode } from "react";
import { DiagramButton, DiagramControls } from "./DiagramControls";
import { BUTTON_ZOOM_STEP, FRAME_MAX_SCALE, FRAME_MIN_SCALE, WHEEL_ZOOM_STEP, zoomWithin } from "./zoom";

export interface DiagramFrameProps {
  /** Sanitised SVG markup. */
  svg: string;
  /** Fill the parent's height (in the full-screen overlay) instead of the inline minimum. */
  fill?: boolean;
  minHeight?: number;
  /** A control beside the zoom buttons ("Fullscreen", or "Close (Esc)" in the overlay). */
  corner?: ReactNode;
}

interface Drag {
  pointerX: number;
  pointerY: number;
  offsetX: number;
  offsetY: number;
}

/** An SVG that can be zoomed (buttons, Ctrl/⌘ + wheel) and dragged around. */
export function DiagramFrame({ svg, fill = false, minHeight = 360, corner }: DiagramFrameProps) {
  const [scale, setScale] = useState(1);
  const [offset, setOffset] = useState({ x: 0, y: 0 });
  const [drag, setDrag] = useState<Drag | null>(null);
  const frame = useRef<HTMLDivElement>(null);

  const zoom = (factor: number) => setScale((s) => zoomWithin(FRAME_MIN_SCALE, FRAME_MAX_SCALE, s, factor));

  // React's wheel listener is passive, and the page must not scroll while the wheel zooms.
  useEffect(() => {
    const element = frame.current;
    if (!element) return;
    const onWheel = (event: WheelEvent) => {
      if (!event.ctrlKey && !event.metaKey) return;
      event.preventDefault();
      const factor = event.deltaY < 0 ? WHEEL_ZOOM_STEP : 1 / WHEEL_ZOOM_STEP;
      setScale((s) => zoomWithin(FRAME_MIN_SCALE, FRAME_MAX_SCALE, s, factor));
    };
    element.addEventListener("wheel", onWheel, { passive: false });
    return () => element.removeEventListener("wheel", onWheel);
  }, []);

  const press = (event: PointerEvent<HTMLDivElement>) => {
    event.currentTarget.setPointerCapture?.(event.pointerId);
    setDrag({ pointerX: event.clientX, pointerY: event.clientY, offsetX: offset.x, offsetY: offset.y });
  };
  const move = (event: PointerEvent<HTMLDivElement>) => {
    if (!drag) return;
    setOffset({ x: drag.offsetX + event.clientX - drag.pointerX, y: drag.offsetY + event.clientY - drag.pointerY });
  };
  const release = () => setDrag(null);

  return (
    <div
      ref={frame}
      data-testid="diagram-frame"
      data-scale={scale}
      className={`diagram-frame relative overflow-hidden rounded-lg border border-zinc-200 bg-white select-none dark:border-zinc-800 dark:bg-zinc-950 ${
        drag ? "cursor-grabbing" : "cursor-grab"
      } ${fill ? "h-full" : ""}`}
      style={{ minHeight: fill ? undefined : minHeight, touchAction: "none" }}
      onPointerDown={press}
      onPointerMove={move}
      onPointerUp={release}
      onPointerLeave={release}
      onPointerCancel={release}
    >
      <DiagramControls>
        <DiagramButton label="Zoom out" onClick={() => zoom(1 / BUTTON_ZOOM_STEP)}>
          <Minus size={14} aria-hidden />
        </DiagramButton>
        <DiagramButton label="Zoom in" onClick={() => zoom(BUTTON_ZOOM_STEP)}>
          <Plus size={14} aria-hidden />
        </DiagramButton>
        <DiagramButton
          label="Reset"
          onClick={() => {
            setScale(1);
            setOffset({ x: 0, y: 0 });
          }}
        >
          <RotateCcw size={14} aria-hidden />
        </DiagramButton>
        {corner}
      </DiagramControls>
      <div className="absolute inset-0 flex items-center justify-center p-4">
        <div
          className="diagram-svg w-full"
          style={{
            transform: `translate(${offset.x}px, ${offset.y}px) scale(${scale})`,
            transformOrigin: "center",
            transition: drag ? "none" : "transform 80ms ease-out",
          }}
          // The markup is the diagram renderer's output after DOMPurify's SVG profile.
          dangerouslySetInnerHTML={{ __html: svg }}
        />
      </div>
    </div>
  );
}

/** The corner button that opens a diagram over the whole window. */
export function FullscreenButton({ onClick }: { onClick: () => void }) {
  return (
    <DiagramButton label="Fullscreen" onClick={onClick}>
      <Maximize2 size={14} aria-hidden />
    </DiagramButton>
  );
}

export function CloseOverlayButton({ onClick }: { onClick: () => void }) {
  return (
    <DiagramButton label="Close (Esc)" onClick={onClick}>
      <span className="px-0.5">Close (Esc)</span>
    </DiagramButton>
  );
}
