// Which routine draws which element type; every built-in type has one.
import type { ElementType } from "../../model/elementTypes";
import { stateFill, stateStroke } from "../canvas/colors";
import { CHART_ROUTINES } from "./chartTypes";
import { CHROME_ROUTINES } from "./chromeTypes";
import { CONTENT_ROUTINES } from "./contentTypes";
import { FORM_ROUTINES } from "./formTypes";
import { LAYOUT_ROUTINES } from "./layoutTypes";
import { MEDIA_ROUTINES } from "./mediaTypes";
import { OVERLAY_ROUTINES } from "./overlayTypes";
import type { DrawRoutine } from "./shared";
import { SPATIAL_ROUTINES } from "./spatialTypes";
import { WIDGET_ROUTINES } from "./widgetTypes";

export const DRAW_ROUTINES: Readonly<Record<ElementType, DrawRoutine>> = {
  ...LAYOUT_ROUTINES,
  ...FORM_ROUTINES,
  ...MEDIA_ROUTINES,
  ...CONTENT_ROUTINES,
  ...WIDGET_ROUTINES,
  ...OVERLAY_ROUTINES,
  ...CHART_ROUTINES,
  ...CHROME_ROUTINES,
  ...SPATIAL_ROUTINES,
};

/** A type the table does not know (a document built by hand) still shows as a labelled box. */
export const fallbackRoutine: DrawRoutine = (d) => {
  d.c.roughRect(d.x, d.y, d.w, d.h, { fill: stateFill(d.state), stroke: stateStroke(d.state) });
  d.c.text(d.el.label, d.x + d.w / 2, d.y + d.h / 2, { size: 13, align: "center", baseline: "middle", maxWidth: d.w - 8 });
};

export function drawRoutineFor(type: string): DrawRoutine {
  return Object.prototype.hasOwnProperty.call(DRAW_ROUTINES, type) ? DRAW_ROUTINES[type as ElementType] : fallbackRoutine;
}
