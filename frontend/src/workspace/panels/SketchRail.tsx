// Edit mode's right panel while a visual sketch editor is active: its inspector, palette and
// components, in tabs.
import { ChevronLeft } from "lucide-react";
import { lazy, Suspense, useState } from "react";
import { useThemeMode } from "../../theme/useThemeMode";
import type { RailTab } from "./SketchRailPanels";

const SketchRailPanels = lazy(() => import("./SketchRailPanels"));

export interface SketchRailProps {
  editorId: string;
  onClose: () => void;
}

const TABS: readonly { id: RailTab; label: string }[] = [
  { id: "inspector", label: "Inspector" },
  { id: "palette", label: "Palette" },
  { id: "components", label: "Components" },
];

export default function SketchRail({ editorId, onClose }: SketchRailProps) {
  const [tab, setTab] = useState<RailTab>("inspector");
  const { resolved } = useThemeMode();
  return (
    <div className="flex h-full flex-col text-sm">
      <div className="flex items-center justify-between border-b border-zinc-200 px-2 py-1.5 dark:border-zinc-800">
        <button
          type="button"
          title="Back to document properties"
          onClick={onClose}
          className="flex items-center gap-0.5 rounded px-1 py-0.5 text-zinc-600 hover:bg-zinc-100 dark:text-zinc-300 dark:hover:bg-zinc-800"
        >
          <ChevronLeft size={14} aria-hidden />
          Doc
        </button>
        <span className="text-xs font-semibold text-zinc-500 dark:text-zinc-400">Fendra</span>
      </div>
      <div role="tablist" aria-label="Sketch panels" className="flex gap-1 border-b border-zinc-200 px-2 dark:border-zinc-800">
        {TABS.map(({ id, label }) => (
          <button
            key={id}
            type="button"
            role="tab"
            aria-selected={tab === id}
            aria-controls={`fendra-rail-${id}-${editorId}`}
            onClick={() => setTab(id)}
            className={
              "-mb-px border-b-2 px-1.5 py-1 text-xs " +
              (tab === id
                ? "border-sky-500 font-medium text-zinc-900 dark:text-zinc-100"
                : "border-transparent text-zinc-500 hover:text-zinc-800 dark:hover:text-zinc-200")
            }
          >
            {label}
          </button>
        ))}
      </div>
      <div className="min-h-0 flex-1">
        <Suspense fallback={null}>
          <SketchRailPanels key={editorId} editorId={editorId} tab={tab} theme={resolved} />
        </Suspense>
      </div>
    </div>
  );
}
