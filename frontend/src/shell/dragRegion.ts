import type { MouseEvent } from "react";
import { bridge } from "../native/bridge";

/** Moves the window when a drag starts on the region itself, not on a control inside it. */
export function startWindowDrag(event: MouseEvent): void {
  if (event.button !== 0) return;
  if ((event.target as Element).closest("button, a, input, textarea, select")) return;
  try {
    bridge().window.startDragging().catch(() => {});
  } catch {
    // No bridge: nothing to move.
  }
}
