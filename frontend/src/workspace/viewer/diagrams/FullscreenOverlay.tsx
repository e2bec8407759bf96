import { useEffect, type ReactNode } from "react";
import { Dialog } from "../../../ui/Dialog";

/** Content over the whole window; the backdrop and Escape close it, the page does not scroll. */
export function FullscreenOverlay({ onClose, children }: { onClose: () => void; children: ReactNode }) {
  useEffect(() => {
    const previous = document.body.style.overflow;
    document.body.style.overflow = "hidden";
    return () => {
      document.body.style.overflow = previous;
    };
  }, []);

  return (
    <Dialog onDismiss={onClose} label="Diagram" testId="fullscreen-overlay" className="h-full w-full overflow-hidden">
      {children}
    </Dialog>
  );
}
