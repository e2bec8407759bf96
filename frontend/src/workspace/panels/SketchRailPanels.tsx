// The sketch rail's three panels, docked and bound to the active editor. Loaded with the sketch
// elements, on demand.
import { SketchComponents, SketchInspector, SketchPalette } from "fendra/react";
import type { ResolvedTheme } from "../../theme/themeStore";

export type RailTab = "inspector" | "palette" | "components";

interface Props {
  editorId: string;
  tab: RailTab;
  theme: ResolvedTheme;
}

export default function SketchRailPanels({ editorId, tab, theme }: Props) {
  const area = (name: RailTab) => ({
    id: `fendra-rail-${name}-${editorId}`,
    role: "tabpanel",
    style: { display: tab === name ? "block" : "none" },
    className: "h-full overflow-y-auto",
  });
  return (
    <>
      <div {...area("inspector")}>
        <SketchInspector for={editorId} dock theme={theme} />
      </div>
      <div {...area("palette")}>
        <SketchPalette for={editorId} dock theme={theme} />
      </div>
      <div {...area("components")}>
        <SketchComponents for={editorId} dock theme={theme} />
      </div>
    </>
  );
}
