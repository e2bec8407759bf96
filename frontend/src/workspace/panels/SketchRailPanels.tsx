// The sketch rail's three panels, docked into the rail's tab areas and bound to the editor being
// edited. Loaded with the sketch elements, on demand.
import { SketchComponents, SketchInspector, SketchPalette } from "fendra/react";
import type { ResolvedTheme } from "../../theme/themeStore";

export type RailTab = "inspector" | "palette" | "components";

interface Props {
  editorId: string;
  tab: RailTab;
  theme: ResolvedTheme;
}

export const railAreaId = (tab: RailTab, editorId: string): string => `fendra-rail-${tab}-${editorId}`;

/**
 * A panel's frame lives in the element its `mount` names, so each panel is mounted into its own
 * tab area; without that the frames would sit in the document body, out of sight. Another editor
 * gets panels of its own (see the key in SketchRail), so no frame is ever left mounted into an
 * area that has been renamed for the next editor.
 */
export default function SketchRailPanels({ editorId, tab, theme }: Props) {
  const area = (name: RailTab) => ({
    id: railAreaId(name, editorId),
    role: "tabpanel",
    style: { display: tab === name ? "block" : "none" },
    className: "h-full overflow-y-auto",
  });
  return (
    <>
      <div {...area("inspector")}>
        <SketchInspector for={editorId} mount={railAreaId("inspector", editorId)} dock theme={theme} />
      </div>
      <div {...area("palette")}>
        <SketchPalette for={editorId} mount={railAreaId("palette", editorId)} dock theme={theme} />
      </div>
      <div {...area("components")}>
        <SketchComponents for={editorId} mount={railAreaId("components", editorId)} dock theme={theme} />
      </div>
    </>
  );
}
